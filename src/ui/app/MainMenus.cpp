/*
 * Lays out menu entries gathered from the command families into a window's menu bar. The list is
 * sorted by menu and then by place. The fixed title table is walked so the menus appear in
 * MenuName order. A menu is created only when at least one command belongs to it, and each command
 * becomes an entry, a separator or content the command fills in itself.
 */
#include "app/MainMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <array>

#include "common/CommandGuard.h"

namespace dotsmith::ui {

namespace {

struct MenuTitle {
    MenuName menu;
    const char* caption;
    const char* objectName;
};
// The order of this array is the order of the menus in the bar; a MenuName missing from it would
// never be shown.
constexpr std::array kMenuTitles = {
    MenuTitle{MenuName::File, "&File", "FileMenu"},    MenuTitle{MenuName::Edit, "&Edit", "EditMenu"},
    MenuTitle{MenuName::View, "&View", "ViewMenu"},    MenuTitle{MenuName::Image, "&Image", "ImageMenu"},
    MenuTitle{MenuName::Select, "&Select", "SelectMenu"}, MenuTitle{MenuName::Adjust, "&Adjust", "AdjustMenu"},
    MenuTitle{MenuName::Tools, "&Tools", "ToolsMenu"},    MenuTitle{MenuName::Help, "&Help", "HelpMenu"},
};

void AddEntry(QMainWindow& window, QMenu& menu, const MenuCommand& command) {
    // A command with a fill callback builds its own content in the menu, and none of the other
    // fields are used.
    if (command.fill) return command.fill(menu);
    if (QString(command.caption) == "-") {
        menu.addSeparator();
        return;
    }
    QAction* action = menu.addAction(command.caption);
    action->setObjectName(command.objectName);
    if (command.picture) action->setIcon(MenuIcon(*command.picture));
    // An empty key list leaves the action with no shortcut.
    action->setShortcuts(command.keys);
    if (command.checkable) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    if (command.run) {
        QObject::connect(action, &QAction::triggered, &window,
                         [&window, run = command.run] { RunGuarded(&window, run); });
    } else {
        action->setEnabled(false);  // a command not offered yet
    }
}

}  // namespace

void AddMenus(QMainWindow& window, std::vector<MenuCommand> commands) {
    // stable_sort keeps the families' order among commands with equal menu and place.
    std::stable_sort(commands.begin(), commands.end(), [](const MenuCommand& a, const MenuCommand& b) {
        return a.menu != b.menu ? a.menu < b.menu : a.place < b.place;
    });
    for (const MenuTitle& title : kMenuTitles) {
        QMenu* menu = nullptr;
        for (const MenuCommand& command : commands) {
            if (command.menu != title.menu) continue;
            // Made on the first matching command, so a menu with no commands never reaches the
            // bar.
            if (!menu) {
                menu = window.menuBar()->addMenu(title.caption);
                menu->setObjectName(title.objectName);
            }
            AddEntry(window, *menu, command);
        }
    }
}

}  // namespace dotsmith::ui
