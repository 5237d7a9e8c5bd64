#include <QAction>

#include "app/MainForm.h"
#include "app/RecentFiles.h"
#include "canvas/CanvasWidget.h"
#include "canvas/GestureState.h"

namespace dotsmith::ui {

void TMainForm::ResetHistory() {
    paintingView_->TakeChangedArea();
    history_.Reset(painting_.Picture(), documentName_.toStdString());
    UpdateHistoryActions();
}

void TMainForm::RecordStep() {
    const Rect changed = paintingView_->TakeChangedArea();
    history_.Record(painting_.Picture(), documentName_.toStdString(), changed);
    if (!painting_.Picture().Modified()) history_.MarkSaved();
    UpdateHistoryActions();
}

// A figure of several stages or clicks is one step once it is complete: the
// canvas is back on the chosen tool and holds no open vertex list.
void TMainForm::GestureReleased() {
    ShowCanvasStyle();
    if (painting_.Shape == selectedTool_ && Gesture().PolyCount == 0) RecordStep();
}

void TMainForm::PaintingSaved() {
    history_.Rename(documentName_.toStdString());
    painting_.Picture().SetModified(false);
    RecordStep();
    history_.MarkSaved();
    recentFiles_->Add(documentName_);
}

void TMainForm::EditUndoClick() {
    RecordStep();
    history_.Undo(painting_.Picture());
    AfterHistoryMove();
}

void TMainForm::EditRedoClick() {
    RecordStep();
    history_.Redo(painting_.Picture());
    AfterHistoryMove();
}

void TMainForm::AfterHistoryMove() {
    documentName_ = QString::fromStdString(history_.Document());
    painting_.Picture().SetModified(!history_.AtSaved());
    paintingView_->TakeChangedArea();
    UpdateHistoryActions();
    UpdateProg();
}

void TMainForm::UpdateHistoryActions() {
    MenuAction("EditUndo")->setEnabled(history_.CanUndo());
    MenuAction("EditRedo")->setEnabled(history_.CanRedo());
}

}  // namespace dotsmith::ui
