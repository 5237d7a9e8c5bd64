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
    if (pending_) {
        CancelPendingEdit();
        return;
    }
    document_.Undo(view_->TakeChangedArea());
    view_->TakeChangedArea();
    emit stepsChanged();
    emit documentChanged();
}

void PaintingOwner::Redo() {
    CancelPendingEdit();
    document_.Redo(view_->TakeChangedArea());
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
