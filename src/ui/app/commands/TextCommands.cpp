// The text tool: its entry in the Tools menu (key X), its options in Tool
// Options, and the text box on the canvas.
#include <QAction>
#include <QMenu>
#include <memory>

#include "app/MainForm.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ToolWindowCommands.h"
#include "canvas/CanvasWidget.h"
#include "common/CommandGuard.h"
#include "text/TextBox.h"
#include "text/TextOptions.h"
#include "toolwindows/ToolOptions.h"

namespace dotsmith::ui {

namespace {

// Keeps one TextBox for the window's whole life and hands it to the painting view as its pointer
// tool while the text tool is chosen.
class TextCommands : public CommandFamily {
public:
    explicit TextCommands(TMainForm& window) : CommandFamily(&window), window_(window) {
        options_ = new TextOptions;
        window.Windows().ToolOptions().AddSection(tr("Text"), options_);
        // The colour lambdas ask the window each time they are called, so the box follows colour
        // changes made later.
        box_ = std::make_unique<TextBox>(
            window.Owner(), *options_, [&window] { return window.ForegroundColour(); },
            [&window] { return window.BackgroundColour(); });
        connect(options_, &TextOptions::changed, this, [this] { RunGuarded(&window_, [this] { box_->Restyle(); }); });
        // Both SelectTool and LeaveOtherTools emit this signal, so choosing any painting tool, or
        // the text tool itself, passes through LeaveTextTool.
        connect(&window.ToolMenu(), &ToolCommands::paintingToolChosen, this, [this] { LeaveTextTool(); });
    }

    ~TextCommands() override {
        // The view must not keep pointing at the box once box_ is destroyed along with this
        // object.
        if (window_.PaintingView().PointerTool() == box_.get()) window_.PaintingView().SetPointerTool(nullptr);
    }

    std::vector<MenuCommand> MenuCommands() override {
        // Only a callback here: the entry itself is made by AddToolEntry when the Tools menu is
        // filled.
        return {{MenuName::Tools, 6, nullptr, nullptr, {}, {}, {}, false, [this](QMenu& menu) { AddToolEntry(menu); }}};
    }

private:
    void AddToolEntry(QMenu& menu) {
        action_ = new QAction(tr("Text"), &menu);
        menu.addAction(action_);
        action_->setObjectName("Tool_Text");
        action_->setCheckable(true);
        action_->setShortcut(QKeySequence("X"));
        action_->setStatusTip(tr("Places text: click for a box, or drag for a box of that width; Ctrl+Enter puts it down"));
        connect(action_, &QAction::triggered, this, [this] { ChooseTextTool(); });
        // Beside the selection tools, above the line that closes their group.
        QAction* last = menu.actions().isEmpty() ? nullptr : menu.actions().last();
        // Re-inserting an action that is already in the menu moves it above the separator; without
        // a trailing separator, it stays last.
        if (last && last->isSeparator()) menu.insertAction(last, action_);
    }

    void ChooseTextTool() {
        // This emits paintingToolChosen, which also reaches this family's own LeaveTextTool. If
        // the box already held the pointer, its open text is committed first. The empty name then
        // unchecks every catalogue tool.
        window_.ToolMenu().LeaveOtherTools();
        window_.ToolMenu().CheckToolInMenu({});
        action_->setChecked(true);
        CanvasWidget& view = window_.PaintingView();
        view.SetPointerTool(box_.get());
        // Gives the view keyboard focus and composed input, so typing reaches the box.
        view.setFocusPolicy(Qt::StrongFocus);
        view.setAttribute(Qt::WA_InputMethodEnabled, true);
    }

    // Another tool puts the open text into the painting and takes the pointer.
    void LeaveTextTool() {
        CanvasWidget& view = window_.PaintingView();
        // Choosing another tool while the text tool is not in use changes nothing here.
        if (view.PointerTool() != box_.get()) return;
        // Commits while the box still holds the pointer, before the view lets go of it.
        window_.Owner().CommitPendingEdit();
        view.SetPointerTool(nullptr);
        view.setAttribute(Qt::WA_InputMethodEnabled, false);
        // action_ stays null until the Tools menu has been filled.
        if (action_) action_->setChecked(false);
    }

    TMainForm& window_;
    TextOptions* options_;
    std::unique_ptr<TextBox> box_;
    QAction* action_ = nullptr;
};

}  // namespace

CommandFamily* NewTextCommands(TMainForm& window) { return new TextCommands(window); }

}  // namespace dotsmith::ui
