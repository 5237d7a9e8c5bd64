/*
 * Builds the main menu bar from a fixed table of entries and then adds what the table cannot
 * express. Each run of neighbouring entries with the same menu title fills one QMenu. Each other
 * row becomes a QAction carrying its object name, icon, shortcut, check mark and a guarded
 * handler. After the loop come the extra shortcuts, the Recent Files submenu and the tools menu,
 * in that order, because both submenus look up actions the loop has made.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <optional>

#include "app/MainForm.h"
#include "app/RecentFiles.h"
#include "common/Artwork.h"
#include "common/CommandGuard.h"

namespace dotsmith::ui {

namespace {

// One entry of the main menu; a null handler is a command not offered yet,
// shown greyed out.
struct MenuEntry {
    // The title of the menu the entry belongs to; only a change of title from the row before
    // starts a new menu.
    const char* menu;
    const char* caption;  // "-" is a separator
    // Left empty for an entry with no icon.
    std::optional<MenuPicture> picture;
    // Applied before shortcut, so a row that sets both ends up with only shortcut.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    // A portable key string such as "Ctrl+0", for keys with no standard binding.
    const char* shortcut = nullptr;
    // Called through RunGuarded on the window when the action fires; a null handler makes the
    // entry disabled.
    void (TMainForm::*handler)() = nullptr;
    bool checked = false;  // a check-mark entry, initially on
    // Used by MenuAction and later code to find the action; separator rows leave it null.
    const char* objectName = nullptr;
};

using P = MenuPicture;
// Row order is menu order and item order. A menu title that came back after another menu would
// open a second menu with the same title, because grouping compares only with the menu made last.
const MenuEntry kMainMenu[] = {
    {"&File", "Create &New...", P::New, QKeySequence::New, nullptr, &TMainForm::FileNewClick, false, "FileNew"},
    {"&File", "&Load...", P::Load, QKeySequence::Open, nullptr, &TMainForm::FileOpenClick, false, "FileOpen"},
    {"&File", "-"},
    {"&File", "&Save", P::Save, QKeySequence::Save, nullptr, &TMainForm::FileSaveClick, false, "FileSave"},
    {"&File", "Save &As...", {}, QKeySequence::UnknownKey, nullptr, &TMainForm::FileSaveAsClick, false, "FileSaveAs"},
    {"&File", "-"},
    {"&File", "Print...", P::Print, QKeySequence::Print, nullptr, &TMainForm::FilePrintClick, false, "FilePrint"},
    {"&File", "-"},
    {"&File", "E&xit", P::Exit, QKeySequence::UnknownKey, nullptr, &TMainForm::FileExitClick, false, "FileExit"},
    {"&Edit", "&Undo", {}, QKeySequence::Undo, nullptr, &TMainForm::EditUndoClick, false, "EditUndo"},
    {"&Edit", "&Redo", {}, QKeySequence::UnknownKey, nullptr, &TMainForm::EditRedoClick, false, "EditRedo"},
    {"&Edit", "-"},
    {"&Edit", "&Cut", P::Cut, QKeySequence::Cut, nullptr, &TMainForm::EditCutClick, false, "EditCut"},
    {"&Edit", "C&opy", P::Copy, QKeySequence::Copy, nullptr, &TMainForm::EditCopyClick, false, "EditCopy"},
    {"&Edit", "&Paste", P::Paste, QKeySequence::Paste, nullptr, &TMainForm::EditPasteClick, false, "EditPaste"},
    {"&View", "&Color Map", {}, QKeySequence::UnknownKey, nullptr, &TMainForm::ColorMap1Click, true, "ColorMap1"},
    {"&View", "&Tool Box", {}, QKeySequence::UnknownKey, nullptr, &TMainForm::ViewToolBox, true, "ViewToolBox"},
    {"&View", "Tool O&ptions", {}, QKeySequence::UnknownKey, nullptr, &TMainForm::ViewToolOptionsClick, false, "ViewToolOptions"},
    {"&View", "Reset &Layout", {}, QKeySequence::UnknownKey, nullptr, &TMainForm::ViewResetLayoutClick, false, "ViewResetLayout"},
    {"&View", "&Recovery Copies...", {}, QKeySequence::UnknownKey, nullptr, &TMainForm::ViewRecoveryClick, false, "ViewRecovery"},
    {"&View", "-"},
    {"&View", "Zoom &In", {}, QKeySequence::ZoomIn, nullptr, &TMainForm::ViewZoomInClick, false, "ViewZoomIn"},
    {"&View", "Zoom &Out", {}, QKeySequence::ZoomOut, nullptr, &TMainForm::ViewZoomOutClick, false, "ViewZoomOut"},
    {"&View", "&Actual Size", {}, QKeySequence::UnknownKey, "Ctrl+0", &TMainForm::ViewActualSizeClick, false, "ViewActualSize"},
    {"&View", "&Fit", {}, QKeySequence::UnknownKey, nullptr, &TMainForm::ViewFitClick, false, "ViewFit"},
    {"&Image", "&Resize", P::Resize, QKeySequence::UnknownKey, nullptr, &TMainForm::Attributes1Click, false, "Attributes1"},
    {"&Image", "-"},
    {"&Image", "&Background", P::Background, QKeySequence::UnknownKey, "Ctrl+B", &TMainForm::ImageBackgroundClick, false, "ImageBackground"},
    {"&Image", "&Effects", P::Effects, QKeySequence::UnknownKey, "Ctrl+E", &TMainForm::ImageEffectsClick, false, "ImageEffects"},
    {"&Image", "&Flip/Rotate", P::FlipRotate, QKeySequence::UnknownKey, nullptr, &TMainForm::FlipRotate1Click, false, "FlipRotate1"},
    {"&Help", "&About", P::About, QKeySequence::UnknownKey, nullptr, &TMainForm::HelpAboutClick, false, "HelpAbout"},
};

}  // namespace

void TMainForm::BuildMenus() {
    QMenu* menu = nullptr;
    for (const MenuEntry& entry : kMainMenu) {
        // For example, the first "&Edit" row after the "&File" rows makes the Edit menu, and the
        // following Edit rows reuse it.
        if (!menu || menu->title() != entry.menu) menu = menuBar()->addMenu(entry.menu);
        if (QString(entry.caption) == "-") {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.caption);
        action->setObjectName(entry.objectName);
        if (entry.picture) action->setIcon(MenuIcon(*entry.picture));
        if (entry.standardKey != QKeySequence::UnknownKey) action->setShortcut(entry.standardKey);
        // setShortcut replaces, so this string key wins over a standard key on the same row.
        if (entry.shortcut) action->setShortcut(QKeySequence(entry.shortcut));
        if (entry.checked) {
            // The entry toggles its check mark itself before its handler runs.
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (entry.handler) {
            // The member-function pointer is copied into the lambda, because the table row is not
            // reachable from inside the slot.
            const auto handler = entry.handler;
            // The action's slot has this as context, so the connection ends with the window.
            connect(action, &QAction::triggered, this, [this, handler] { RunGuarded(this, [&] { (this->*handler)(); }); });
        } else {
            action->setEnabled(false);
        }
    }
    // Both conventions for redo, and "+" typed with or without Shift.
    MenuAction("EditRedo")->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    // Replaces the standard ZoomIn key, so that Ctrl with "+" or "=" both zoom.
    MenuAction("ViewZoomIn")->setShortcuts({QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")});
    // Must follow the loop: the Recent Files menu is placed relative to the FileOpen action.
    BuildRecentFilesMenu();
    BuildToolsMenu();
}

// File > Recent Files, after Load.
void TMainForm::BuildRecentFilesMenu() {
    // Relies on File being the first menu in the bar, as the table's first rows make it.
    QMenu* file = menuBar()->actions().first()->menu();
    auto* recent = new QMenu(tr("Recent &Files"), this);
    recent->setObjectName("FileRecent");
    // With File holding New, Load and then a separator, Load is at index 1, so the submenu goes
    // before index 2 and sits between Load and the separator. If Load were last, value() returns
    // null and insertMenu appends.
    file->insertMenu(file->actions().value(file->actions().indexOf(MenuAction("FileOpen")) + 1), recent);
    // RecentFiles fills the submenu at once; choosing a file calls OpenRecent under the same guard
    // as the menu commands.
    recentFiles_ = new RecentFiles(
        recent, [this](const QString& path) { RunGuarded(this, [&] { OpenRecent(path); }); }, this);
}

}  // namespace dotsmith::ui
