/*
 * Help > About: a family reached only through its menu entry, which shows the About dialog
 * modally.
 */
#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "app/commands/CommandFamily.h"

namespace dotsmith::ui {

namespace {

// Help > About.
class HelpCommands : public CommandFamily {
public:
    explicit HelpCommands(TMainForm& window) : CommandFamily(&window), window_(window) {}

    std::vector<MenuCommand> MenuCommands() override {
        return {{MenuName::Help, 10, "&About", "HelpAbout", [this] { HelpAboutClick(); }, MenuPicture::About}};
    }

private:
    void HelpAboutClick() {
        // The dialog lives on the stack and is destroyed when exec returns.
        TFormAbout about(&window_);
        about.exec();
    }

    TMainForm& window_;
};

}  // namespace

// The window becomes the family's parent, so Qt deletes the family along with the window.
CommandFamily* NewHelpCommands(TMainForm& window) { return new HelpCommands(window); }

}  // namespace dotsmith::ui
