#pragma once
#include <QMessageBox>
#include <QApplication>
#include <QWidget>
#include <exception>
#include <functional>

namespace dotsmith::ui {

// Runs a command; an error that escapes it is shown in a message box with its
// text and the program goes on; one the user cancelled stops quietly.
// Returns whether the command ran to its end.
// The box is parented to parent, or without one to the active window.
bool RunGuarded(QWidget* parent, const std::function<void()>& command);

// A modal message centred on the window that caused it, kept above the tool
// windows that float over the others so that it is never hidden under one.
void ShowMessageOver(QWidget* cause, QMessageBox::Icon icon, const QString& title, const QString& text);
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
