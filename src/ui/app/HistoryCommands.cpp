#include <QAction>
#include <algorithm>
#include <string>

#include "app/MainForm.h"
#include "app/RecentFiles.h"
#include "app/RecoveryWriter.h"
#include "canvas/CanvasWidget.h"
#include "canvas/GestureState.h"
#include "canvas/ToolCatalogue.h"
#include "canvas/ToolTable.h"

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

namespace {

// "triangle1" is a stage of "triangle"; "freehand" is no stage of "zoomkeepbrush".
bool IsStageOf(const std::string& shape, const std::string& tool) {
    return shape.size() > tool.size() && shape.starts_with(tool) &&
           std::all_of(shape.begin() + tool.size(), shape.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A figure of several stages or clicks is one step once it is complete: no
// vertex list is open and the canvas waits for no further gesture of the
// chosen tool. A finished figure's last stage ("triangle2", "chord3") only
// starts the figure over at the next press, so it has no release of its own.
// A tool that hands the canvas to another one (the keeping magnifier leaves
// the freehand pen) is done, and the strokes after it are that tool's.
void TMainForm::GestureReleased() {
    ShowCanvasStyle();
    if (Gesture().PolyCount != 0) return;
    const std::string& shape = painting_.Shape;
    if (IsStageOf(shape, selectedTool_)) {
        const ToolSteps* stage = Tools().Find(shape);
        if (stage && stage->release) return;
    }
    RecordStep(QString::fromStdString(CatalogueTitle(selectedTool_)));
    if (!IsStageOf(shape, selectedTool_)) selectedTool_ = shape;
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
