#pragma once
#include <QApplication>
#include <QWidget>
#include <exception>
#include <functional>

namespace dotsmith::ui {

// Runs a command; an error that escapes it is shown in a message box with its
// text and the program goes on. Returns whether the command ran to its end.
bool RunGuarded(QWidget* parent, const std::function<void()>& command);

// The message box of a command that failed with error; running out of memory
// is said in plain words.
void ShowFailure(QWidget* parent, std::exception_ptr error);

// The program's application object. An error that escapes any handler of the
// window's thread, whatever started it, is shown as RunGuarded shows it,
// instead of ending the program.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace dotsmith::ui
