#pragma once
#include <string>

#include "canvas/DrawImage.h"
#include "canvas/History.h"
#include "selection/SelectionMask.h"

namespace dotsmith {

// The name of a painting never saved or loaded.
inline constexpr const char* kNewPainting = "New Painting";

// The painting's owner: the picture (through the canvas that draws on it),
// its undo history, the document name and the modified mark. Every window,
// command, recovery writer and test reaches the painting through this one
// object; nothing else keeps a second copy of that state. The selection lives
// here too, and later the layers of the picture.
class PaintingDocument {
public:
    explicit PaintingDocument(CanvasHost* host) : canvas_(host) { canvas_.ClipFillsTo(&selection_); }
    PaintingDocument(const PaintingDocument&) = delete;
    PaintingDocument& operator=(const PaintingDocument&) = delete;

    TkryDrawImage& Canvas() { return canvas_; }
    const TkryDrawImage& Canvas() const { return canvas_; }
    Bitmap& Picture() { return canvas_.Picture(); }
    const Bitmap& Picture() const { return canvas_.Picture(); }
    const std::string& Name() const { return name_; }
    bool Modified() const { return canvas_.Picture().Modified(); }
    const History& Steps() const { return history_; }

    // The selection, when pixels are selected; a picture opened or changed in
    // size has none. Select takes a mask of the picture's size.
    bool HasSelection() const { return !selection_.IsEmpty(); }
    const SelectionMask& Selection() const { return selection_; }
    void Select(SelectionMask mask);
    void SelectNone() { selection_ = {}; }
    // shape put into the selection as mode says.
    void Select(const SelectionMask& shape, SelectMode mode);

    // A picture made or loaded under name, equal to its file (or to nothing
    // for a new painting). The caller records the step that brought it.
    void Open(const Bitmap& picture, std::string name);
    // A picture recovered after a crash: unsaved, and no step of its history
    // equals a file.
    void Restore(const Bitmap& picture, std::string name);

    // Forgets every step: the picture as it stands is where undo stops.
    void ResetHistory();
    // Records what changed inside changed (the whole picture after a change
    // of size) as one step under stepName; a painting equal to its file marks
    // that step as the saved one. False when nothing changed.
    bool RecordStep(Rect changed, const std::string& stepName);
    // Back or forward one step; the name and the modified mark follow. What
    // changed inside unrecorded since the last step becomes a step of its
    // own first, so that undo takes back exactly that.
    void Undo(Rect unrecorded);
    void Redo(Rect unrecorded);
    // Undoes or redoes to the state after position steps of Steps(). What
    // changed inside unrecorded becomes a step first, as for Undo, and ends
    // the redo branch; a position beyond the steps is held to the last.
    void GoToStep(size_t position, Rect unrecorded);
    // The picture now equals the file at path: the step stepName (with what
    // changed inside unrecorded) is the saved one.
    void Saved(std::string path, Rect unrecorded, const std::string& stepName);

private:
    void FollowHistory();
    void DropSelectionOfAnotherSize();

    TkryDrawImage canvas_;
    History history_;
    SelectionMask selection_;
    std::string name_ = kNewPainting;
};

}  // namespace dotsmith
