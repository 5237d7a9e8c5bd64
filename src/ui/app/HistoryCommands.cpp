#include <QAction>

#include "app/MainForm.h"
#include "app/RecentFiles.h"
#include "app/RecoveryWriter.h"
#include "canvas/CanvasWidget.h"
#include "canvas/GestureState.h"
#include "canvas/ToolCatalogue.h"

namespace dotsmith::ui {

void TMainForm::ResetHistory() {
    paintingView_->TakeChangedArea();
    history_.Reset(painting_.Picture(), documentName_.toStdString());
    recovery_->PaintingChanged(painting_.Picture().Modified());
    UpdateHistoryActions();
}

void TMainForm::RecordStep(const QString& stepName) {
    const Rect changed = paintingView_->TakeChangedArea();
    history_.Record(painting_.Picture(), documentName_.toStdString(), changed, stepName.toStdString());
    if (!painting_.Picture().Modified()) history_.MarkSaved();
    recovery_->PaintingChanged(painting_.Picture().Modified());
    UpdateHistoryActions();
}

// A figure of several stages or clicks is one step once it is complete: the
// canvas is back on the chosen tool and holds no open vertex list.
void TMainForm::GestureReleased() {
    ShowCanvasStyle();
    if (painting_.Shape == selectedTool_ && Gesture().PolyCount == 0) {
        RecordStep(QString::fromStdString(CatalogueTitle(selectedTool_)));
    }
}

void TMainForm::PaintingSaved() {
    history_.Rename(documentName_.toStdString());
    painting_.Picture().SetModified(false);
    RecordStep(CommandStepName("FileSave"));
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
    recovery_->PaintingChanged(painting_.Picture().Modified());
    paintingView_->TakeChangedArea();
    UpdateHistoryActions();
    UpdateProg();
}

// "Undo Pen Stroke", "Redo Resize"; a step recorded without a name leaves the bare caption.
void TMainForm::UpdateHistoryActions() {
    const auto name = [](const char* caption, const std::string& step) {
        return step.empty() ? QString(caption) : QString(caption) + ' ' + QString::fromStdString(step);
    };
    QAction* undo = MenuAction("EditUndo");
    undo->setText(name("&Undo", history_.UndoName()));
    undo->setEnabled(history_.CanUndo());
    QAction* redo = MenuAction("EditRedo");
    redo->setText(name("&Redo", history_.RedoName()));
    redo->setEnabled(history_.CanRedo());
}

// The name a step made by a menu command carries: its caption without the
// mnemonic and the dots ("Create New", "Resize").
QString TMainForm::CommandStepName(const char* objectName) const {
    QString caption = MenuAction(objectName)->text().remove('&');
    if (caption.endsWith("...")) caption.chop(3);
    return caption;
}

}  // namespace dotsmith::ui
