#include "app/PaintingOwner.h"

#include <utility>

#include "canvas/CanvasWidget.h"

namespace dotsmith::ui {

PaintingOwner::PaintingOwner(CanvasHost* host, QObject* parent) : QObject(parent), document_(host) {}

void PaintingOwner::Refresh(const QString& stepName) {
    view_->RefreshFromPicture();
    RecordStep(stepName);
}

void PaintingOwner::RecordStep(const QString& stepName) {
    document_.RecordStep(view_->TakeChangedArea(), stepName.toStdString());
    emit stepsChanged();
}

void PaintingOwner::CommitStep(const QString& stepName) {
    Refresh(stepName);
    emit documentChanged();
}

void PaintingOwner::ResetHistory() {
    view_->TakeChangedArea();
    document_.ResetHistory();
    emit stepsChanged();
}

void PaintingOwner::Open(const Bitmap& picture, const QString& name, const QString& stepName) {
    document_.Open(picture, name.toStdString());
    Refresh(stepName);
    emit documentChanged();
}

void PaintingOwner::Restore(const Bitmap& picture, const QString& name) {
    document_.Restore(picture, name.toStdString());
    view_->TakeChangedArea();
    emit stepsChanged();
    emit documentChanged();
}

void PaintingOwner::CommitPendingEdit() {
    if (PendingEdit* edit = std::exchange(pending_, nullptr)) edit->Commit();
}

void PaintingOwner::CancelPendingEdit() {
    if (PendingEdit* edit = std::exchange(pending_, nullptr)) edit->Cancel();
}

void PaintingOwner::Undo() {
    // Undo while an edit is open takes back that edit, not a step.
    if (pending_) {
        CancelPendingEdit();
        return;
    }
    MoveInHistory([this](Rect unrecorded) { document_.Undo(unrecorded); });
}

void PaintingOwner::Redo() {
    MoveInHistory([this](Rect unrecorded) { document_.Redo(unrecorded); });
}

void PaintingOwner::GoToStep(size_t position) {
    MoveInHistory([this, position](Rect unrecorded) { document_.GoToStep(position, unrecorded); });
}

// An open edit is dropped before the history moves: it was made on the
// picture the history is leaving.
void PaintingOwner::MoveInHistory(const std::function<void(Rect unrecorded)>& move) {
    CancelPendingEdit();
    move(view_->TakeChangedArea());
    view_->TakeChangedArea();
    emit stepsChanged();
    emit documentChanged();
}

void PaintingOwner::Saved(const QString& path, const QString& stepName) {
    document_.Saved(path.toStdString(), view_->TakeChangedArea(), stepName.toStdString());
    emit stepsChanged();
    emit documentChanged();
}

}  // namespace dotsmith::ui
