#pragma once
#include <vector>

#include "app/commands/CommandFamily.h"

class QMainWindow;

namespace dotsmith::ui {

// Lays the families' entries out in the window's menu bar: each menu in
// MenuName's order, its entries by place. An entry's command runs guarded:
// an error is shown in a box and the program goes on.
void AddMenus(QMainWindow& window, std::vector<MenuCommand> commands);

}  // namespace dotsmith::ui
