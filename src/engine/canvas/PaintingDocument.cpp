#include "canvas/PaintingDocument.h"

namespace dotsmith {

void PaintingDocument::Open(const Bitmap& picture, std::string name) {
    canvas_.SetPicture(picture);
    canvas_.Picture().SetModified(false);
    name_ = std::move(name);
}

void PaintingDocument::Restore(const Bitmap& picture, std::string name) {
    canvas_.SetPicture(picture);
    canvas_.Picture().SetModified(true);
    name_ = std::move(name);
    ResetHistory();
    history_.ForgetSaved();
}

void PaintingDocument::ResetHistory() { history_.Reset(Picture(), name_); }

bool PaintingDocument::RecordStep(Rect changed, const std::string& stepName) {
    const bool recorded = history_.Record(Picture(), name_, changed, stepName);
    if (!Modified()) history_.MarkSaved();
    return recorded;
}

void PaintingDocument::Undo(Rect unrecorded) {
    RecordStep(unrecorded, {});
    history_.Undo(Picture());
    FollowHistory();
}

void PaintingDocument::Redo(Rect unrecorded) {
    RecordStep(unrecorded, {});
    history_.Redo(Picture());
    FollowHistory();
}

void PaintingDocument::GoToStep(size_t position, Rect unrecorded) {
    RecordStep(unrecorded, {});
    history_.GoTo(position, Picture());
    FollowHistory();
}

void PaintingDocument::FollowHistory() {
    name_ = history_.Document();
    Picture().SetModified(!history_.AtSaved());
}

void PaintingDocument::Saved(std::string path, Rect unrecorded, const std::string& stepName) {
    name_ = std::move(path);
    history_.Rename(name_);
    Picture().SetModified(false);
    RecordStep(unrecorded, stepName);
    history_.MarkSaved();
}

}  // namespace dotsmith
