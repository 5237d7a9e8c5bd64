#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Undo and redo for every change of the painting, whatever made it.
//
// The history keeps a shadow copy of the painting as of the last recorded
// step. Recording compares the painting with the shadow (within a hint where
// the caller knows what can have changed) and stores only the smallest
// rectangle that differs, and of each of its rows only the run from the first
// to the last changed pixel; a change of size stores the whole picture. Undo and
// redo swap a step's pixels with the painting's, so each step holds one copy.
// A step that changes the document name (New, Load) carries the other name.
class History {
public:
    struct Limits {
        size_t maxSteps = 200;
        size_t maxBytes = size_t(512) << 20;
    };

    explicit History(Limits limits);
    History() : History(Limits{}) {}

    // Forgets every step: picture becomes the state steps are measured from.
    void Reset(const Bitmap& picture, const std::string& document);
    // Records what changed since the last step, looking only inside hint when
    // the size is unchanged, under the name of what changed it ("Pen Stroke",
    // "Resize"). False when nothing changed.
    bool Record(const Bitmap& picture, const std::string& document, Rect hint, std::string name = {});
    bool Record(const Bitmap& picture, const std::string& document) {
        return Record(picture, document, picture.Bounds());
    }

    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    // The names of the steps Undo and Redo would take; empty when there is none.
    std::string UndoName() const { return CanUndo() ? steps_[position_ - 1].name : std::string(); }
    std::string RedoName() const { return CanRedo() ? steps_[position_].name : std::string(); }
    // Changes picture back (or forward) by one step; the document name in
    // force afterwards is Document().
    void Undo(Bitmap& picture);
    void Redo(Bitmap& picture);
    const std::string& Document() const { return document_; }
    // The document got a new name without a change of pixels (Save As).
    void Rename(const std::string& document) { document_ = document; }

    // The painting now equals its file; AtSaved() tells whether undo and redo
    // have come back to that state.
    void MarkSaved() { saved_ = int64_t(position_); }
    bool AtSaved() const { return saved_ == int64_t(position_); }
    // No step equals a file: a painting that was never saved as it stands.
    void ForgetSaved() { saved_ = -1; }

    size_t Steps() const { return steps_.size(); }
    // How many of the steps are done: 0 is the oldest state kept, Steps()
    // the newest.
    size_t Position() const { return position_; }
    // The name of step index (0 the oldest kept), as recorded.
    const std::string& StepName(size_t index) const { return steps_.at(index).name; }
    // Undoes or redoes until position steps are done (held to the steps kept).
    void GoTo(size_t position, Bitmap& picture);
    size_t Bytes() const { return bytes_; }
    void SetLimits(Limits limits);

private:
    // The changed columns [left, right) of one row.
    struct Span {
        int left = 0;
        int right = 0;
    };
    struct Step {
        Rect area;                   // where the pixels go; the whole picture for a new size
        Bitmap wholePicture;         // the other picture, when the size changed
        std::vector<Span> spans;     // one per row of area
        std::vector<uint8_t> pixels;  // the other pixels of the spans, one after another
        bool changesDocument = false;
        std::string document;        // the other document name, when it changes
        std::string name;            // what made the change
        size_t Bytes() const;
    };

    Rect ChangedArea(const Bitmap& picture, Rect hint) const;
    Span ChangedSpan(const Bitmap& picture, int y, const Rect& area) const;
    // Exchanges the spans' pixels of picture with the step's, and keeps the
    // shadow equal to the picture there.
    void SwapSpans(Step& step, Bitmap& picture);
    // The before-pixels of the changed spans inside step.area, kept in step.
    void TakeChangedSpans(Step& step, const Bitmap& picture) const;
    void CopySpansToShadow(const Step& step, const Bitmap& picture);
    void PushedLast();
    void Evict();
    // Exchanges the step's content with the picture's (and the shadow's).
    void Swap(Step& step, Bitmap& picture);

    Limits limits_;
    Bitmap shadow_;
    std::string document_;
    std::deque<Step> steps_;
    size_t position_ = 0;  // steps_[0 .. position_) are done; the rest can be redone
    size_t bytes_ = 0;
    int64_t saved_ = 0;    // position at the last save; -1 when no longer reachable
};

}  // namespace dotsmith
