/*
 * Implements PaintingDocument's operations, which keep the canvas picture, the History, the name
 * and the selection consistent. Undo, redo and a jump each first record pending changes through
 * RecordStep. Each then moves the history and calls FollowHistory, which takes the name and the
 * modified mark back from the history. Both paths drop a selection whose size no longer matches
 * the picture.
 */
#include "canvas/PaintingDocument.h"

namespace dotsmith {

void PaintingDocument::Open(const Bitmap& picture, std::string name) {
    canvas_.SetPicture(picture);
    canvas_.Picture().SetModified(false);
    name_ = std::move(name);
    selection_ = {};
}

void PaintingDocument::Restore(const Bitmap& picture, std::string name) {
    canvas_.SetPicture(picture);
    canvas_.Picture().SetModified(true);
    name_ = std::move(name);
    // The recovered picture becomes where undo stops. ForgetSaved makes AtSaved false even there,
    // so the modified mark stays on after undoing back to it.
    ResetHistory();
    history_.ForgetSaved();
    selection_ = {};
}

void PaintingDocument::ResetHistory() { history_.Reset(Picture(), name_); }

bool PaintingDocument::RecordStep(Rect changed, const std::string& stepName) {
    const bool recorded = history_.Record(Picture(), name_, changed, stepName);
    // A picture that is still unmodified equals its file, so the position just reached becomes the
    // saved one.
    if (!Modified()) history_.MarkSaved();
    DropSelectionOfAnotherSize();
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
    DropSelectionOfAnotherSize();
}

void PaintingDocument::Select(SelectionMask mask) {
    // A mask of any other size is replaced by an empty one.
    if (mask.Width() != Picture().Width() || mask.Height() != Picture().Height()) mask = {};
    selection_ = std::move(mask);
}

void PaintingDocument::Select(const SelectionMask& shape, SelectMode mode) {
    if (mode == SelectMode::Replace || !HasSelection()) {
        // Adding to nothing is the shape; subtracting from or meeting nothing is nothing.
        Select(mode == SelectMode::Replace || mode == SelectMode::Add ? shape : SelectionMask{});
        return;
    }
    selection_.Combine(shape, mode);
}

void PaintingDocument::DropSelectionOfAnotherSize() {
    if (selection_.Width() != Picture().Width() || selection_.Height() != Picture().Height()) selection_ = {};
}

void PaintingDocument::Saved(std::string path, Rect unrecorded, const std::string& stepName) {
    name_ = std::move(path);
    // Renaming the history before recording makes the step's name equal the history's, so the step
    // carries no change of document and undo does not bring back the old name.
    history_.Rename(name_);
    Picture().SetModified(false);
    RecordStep(unrecorded, stepName);
    history_.MarkSaved();
}

}  // namespace dotsmith
