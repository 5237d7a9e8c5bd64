#pragma once
#include <QWidget>
#include <functional>

namespace dotsmith::ui {

// Runs a command; an error that escapes it is shown in a message box with its
// text and the program goes on. Returns whether the command ran to its end.
bool RunGuarded(QWidget* parent, const std::function<void()>& command);

}  // namespace dotsmith::ui
