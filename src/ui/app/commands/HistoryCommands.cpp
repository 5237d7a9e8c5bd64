/*
 * Undo, Redo and the History list, all working on the owner's step history. Whenever the steps
 * change, UpdateHistoryActions renames the two Edit entries after the next steps and enables or
 * disables them.
 */
#include "app/commands/HistoryCommands.h"

#include <QAction>

#include "app/MainForm.h"
#include "toolwindows/HistoryList.h"

namespace dotsmith::ui {

HistoryCommands::HistoryCommands(TMainForm& window)
    : CommandFamily(&window), window_(window), historyList_(new THistoryList(window.Owner(), &window)) {
    // Every change to the steps refreshes the Undo and Redo entries.
    connect(&window.Owner(), &PaintingOwner::stepsChanged, this, &HistoryCommands::UpdateHistoryActions);
}

std::vector<MenuCommand> HistoryCommands::MenuCommands() {
    return {
        {MenuName::Edit, 10, "&Undo", "EditUndo", [this] { EditUndoClick(); }, {}, {QKeySequence::Undo}},
        // Both conventions for redo.
        {MenuName::Edit, 20, "&Redo", "EditRedo", [this] { EditRedoClick(); }, {},
         {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}},
        {MenuName::Edit, 30, "-"},
        {MenuName::View, 35, "&History", "ViewHistory", [this] { ViewHistoryClick(); }},
    };
}

void HistoryCommands::EditUndoClick() { window_.Owner().Undo(); }

void HistoryCommands::EditRedoClick() { window_.Owner().Redo(); }

void HistoryCommands::ViewHistoryClick() {
    historyList_->show();
    historyList_->raise();
}

// "Undo Pen Stroke", "Redo Resize"; a step recorded without a name leaves the bare caption.
void HistoryCommands::UpdateHistoryActions() {
    // For example, when the last step is "Pen Stroke", Undo reads "&Undo Pen Stroke", and Redo is
    // disabled if nothing has been undone.
    const History& steps = window_.Owner().Document().Steps();
    const auto name = [](const char* caption, const std::string& step) {
        return step.empty() ? QString(caption) : QString(caption) + ' ' + QString::fromStdString(step);
    };
    // MenuAction can return null when the entry has not been laid out, and the check skips it in
    // that case.
    if (QAction* undo = window_.MenuAction("EditUndo")) {
        undo->setText(name("&Undo", steps.UndoName()));
        undo->setEnabled(steps.CanUndo());
    }
    if (QAction* redo = window_.MenuAction("EditRedo")) {
        redo->setText(name("&Redo", steps.RedoName()));
        redo->setEnabled(steps.CanRedo());
    }
}

}  // namespace dotsmith::ui
