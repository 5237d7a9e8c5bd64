#pragma once
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

#include "common/Artwork.h"

class QMenu;

namespace dotsmith::ui {

// The menus of the menu bar, in their order. A family's entries go into the
// menu they name; a new menu (Select, Adjust) is one more name here.
enum class MenuName { File, Edit, View, Image, Select, Adjust, Tools, Help };

// One entry of a family's menu table. Entries of all families are laid out
// by menu, then by place; a caption of "-" is a separator, and an entry with
// fill instead of run adds what it likes to the menu (a submenu, a list).
struct MenuCommand {
    MenuName menu;
    int place;
    const char* caption;
    const char* objectName = nullptr;
    std::function<void()> run = {};
    std::optional<MenuPicture> picture = {};
    QList<QKeySequence> keys = {};
    bool checkable = false;  // a check-mark entry, initially on; it toggles before run
    std::function<void(QMenu&)> fill = {};
};

// A family of commands: the files, the history, the image commands... It
// owns its actions' handlers, its dialogs and its settings, and lists its
// menu entries in a table that the main window lays out.
class CommandFamily : public QObject {
public:
    using QObject::QObject;
    virtual std::vector<MenuCommand> MenuCommands() = 0;
};

class TMainForm;
class FileCommands;
class HistoryCommands;
class ImageCommands;
class PrintCommands;
class RecoveryCommands;
class SelectCommands;
class StyleBars;
class ToolCommands;
class ToolWindowCommands;
class ViewCommands;

// Families that nothing but their menu entries reach are made here and known
// only through their tables.
CommandFamily* NewHelpCommands(TMainForm& window);
CommandFamily* NewTextCommands(TMainForm& window);
CommandFamily* NewAdjustCommands(TMainForm& window);
CommandFamily* NewScreenshotCommands(TMainForm& window);

}  // namespace dotsmith::ui
