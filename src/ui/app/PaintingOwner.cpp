#include "app/PaintingOwner.h"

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

void PaintingOwner::Undo() {
    MoveInHistory([this](Rect unrecorded) { document_.Undo(unrecorded); });
}

void PaintingOwner::Redo() {
    MoveInHistory([this](Rect unrecorded) { document_.Redo(unrecorded); });
}

void PaintingOwner::GoToStep(size_t position) {
    MoveInHistory([this, position](Rect unrecorded) { document_.GoToStep(position, unrecorded); });
}

void PaintingOwner::MoveInHistory(const std::function<void(Rect unrecorded)>& move) {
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
