#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace dotsmith::testing {

// Answers the next modal dialog the code under test opens: answer runs on it
// from the event loop as soon as it is shown.
inline void WhenModalAppears(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*waited < 500) return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (modal) answer(modal);
    });
    timer->start(10);
}

// Presses a button of the next message box and remembers its text.
inline void AnswerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    WhenModalAppears([=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return;
        if (text) *text = box->text();
        box->button(button)->click();
    });
}

}  // namespace dotsmith::testing
