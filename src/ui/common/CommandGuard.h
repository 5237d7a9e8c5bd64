#pragma once
#include <QMessageBox>
#include <QWidget>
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

}  // namespace dotsmith::ui
