#pragma once
#include <string>

namespace dotsmith::ui {

// Empty when a window can be shown; otherwise one line saying why not and how
// to start the program under a virtual display.
std::string MissingDisplayMessage();

}  // namespace dotsmith::ui
