#include "common/CommandGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <new>

#include "formats/FileProgress.h"

namespace dotsmith::ui {

bool RunGuarded(QWidget* parent, const std::function<void()>& command) {
    QString problem;
    try {
        command();
        return true;
    } catch (const WorkCancelled&) {
        return false;  // the user stopped it and knows
    } catch (const std::bad_alloc&) {
        problem = QObject::tr("Not enough memory to finish this command.");
    } catch (const std::exception& e) {
        problem = QString::fromUtf8(e.what());
    }
    ShowMessageOver(parent ? parent : QApplication::activeWindow(), QMessageBox::Critical,
                    QApplication::applicationName(), problem);
    return false;
}

void ShowMessageOver(QWidget* cause, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, cause ? cause->window() : nullptr);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

}  // namespace dotsmith::ui
