/*
 * Implements the undo history by comparing the painting with a shadow bitmap of 3-byte pixels.
 * Record trims the hint to the changed rectangle and per-row spans, keeps the shadow's old pixels
 * in a step, then copies the new pixels into the shadow. A change of size instead keeps the old
 * shadow whole. Undo and Redo go through Swap, which exchanges a step's stored pixels with the
 * picture's and keeps the shadow matching the picture. Every step that enters or leaves steps_ is
 * counted in bytes_, so PushedLast and Evict can hold the history to its limits, and saved_ is
 * shifted or dropped as positions move.
 */
#include "canvas/History.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dotsmith {

namespace {

// Pixels are three bytes each, so column x starts 3*x bytes into its row.
const uint8_t* PixelAt(const Bitmap& b, int x, int y) { return b.ScanLine(y) + size_t(x) * 3; }
uint8_t* RawPixelAt(Bitmap& b, int x, int y) { return b.RawScanLine(y) + size_t(x) * 3; }

bool RowsDiffer(const Bitmap& a, const Bitmap& b, int y, int left, int right) {
    return std::memcmp(PixelAt(a, left, y), PixelAt(b, left, y), size_t(right - left) * 3) != 0;
}

// A column is not contiguous in memory, so it is checked one pixel at a time.
bool ColumnDiffers(const Bitmap& a, const Bitmap& b, int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        if (std::memcmp(PixelAt(a, x, y), PixelAt(b, x, y), 3) != 0) return true;
    }
    return false;
}


}  // namespace

// Counts the heap data a step holds plus the step itself. bytes_ is the running sum of this over
// steps_, so anything that changes a step's content must subtract before and add after.
size_t History::Step::Bytes() const {
    return pixels.size() + spans.size() * sizeof(Span) + wholePicture.Pixels().size() + document.size() +
           sizeof(Step);
}

History::History(Limits limits) : limits_(limits) {}

void History::SetLimits(Limits limits) {
    limits_ = limits;
    // Lower limits take effect at once by dropping old steps.
    Evict();
}

void History::Reset(const Bitmap& picture, const std::string& document) {
    std::string name = document;
    shadow_ = picture;  // all or nothing; nothing after it can fail
    document_ = std::move(name);
    steps_.clear();
    // With saved_ at 0, AtSaved() is true for the state just reset to until a step is recorded or
    // the mark is moved.
    position_ = 0;
    bytes_ = 0;
    saved_ = 0;
}

// The smallest rectangle inside hint where picture and shadow differ.
Rect History::ChangedArea(const Bitmap& picture, Rect hint) const {
    Rect r = Intersection(Normalized(hint), picture.Bounds());
    // A hint wholly outside the picture yields an empty rectangle.
    if (r.IsEmpty()) return {};
    while (r.top < r.bottom && !RowsDiffer(picture, shadow_, r.top, r.left, r.right)) ++r.top;
    while (r.bottom > r.top && !RowsDiffer(picture, shadow_, r.bottom - 1, r.left, r.right)) --r.bottom;
    // Once a changed row remains, each column loop below must stop at a differing pixel, so the
    // loops need no bound check. For example, if only pixel (3, 5) changed within a hint of 0..10
    // by 0..10, the rows shrink to 5..6 and the columns to 3..4.
    if (r.IsEmpty()) return {};
    while (!ColumnDiffers(picture, shadow_, r.left, r.top, r.bottom)) ++r.left;
    while (!ColumnDiffers(picture, shadow_, r.right - 1, r.top, r.bottom)) --r.right;
    return r;
}

History::Span History::ChangedSpan(const Bitmap& picture, int y, const Rect& area) const {
    auto differs = [&](int x) { return std::memcmp(PixelAt(picture, x, y), PixelAt(shadow_, x, y), 3) != 0; };
    // A row of the area with no change ends with left equal to right, an empty span that stores no
    // bytes.
    Span span{area.left, area.right};
    while (span.left < span.right && !differs(span.left)) ++span.left;
    while (span.right > span.left && !differs(span.right - 1)) --span.right;
    return span;
}

void History::SwapSpans(Step& step, Bitmap& picture) {
    auto stored = step.pixels.begin();
    for (int y = step.area.top; y < step.area.bottom; ++y) {
        const Span& span = step.spans[size_t(y - step.area.top)];
        const size_t bytes = size_t(span.right - span.left) * 3;
        uint8_t* row = RawPixelAt(picture, span.left, y);
        // stored holds the step's pixels row after row in span order, so it advances with the
        // rows; after the swap the step holds what the picture had.
        std::swap_ranges(row, row + bytes, stored);
        // The shadow must equal the picture after every undo and redo, or the next Record would
        // compare against the wrong state.
        std::memcpy(RawPixelAt(shadow_, span.left, y), row, bytes);
        stored += ptrdiff_t(bytes);
    }
    picture.MarkDirty(step.area);
}

// Every change of a step is made aside first: a step that cannot be
// recorded for want of memory leaves the history and its shadow as they were.
bool History::Record(const Bitmap& picture, const std::string& document, Rect hint, std::string name) {
    Step step;
    Bitmap resizedShadow;
    const bool resized = picture.Width() != shadow_.Width() || picture.Height() != shadow_.Height();
    if (resized) {
        step.area = picture.Bounds();
        // The copy is made here, before any member changes, because it is the allocation that can
        // fail.
        resizedShadow = picture;
    } else {
        step.area = ChangedArea(picture, hint);
        // A rename with no pixel change still becomes a step, with an empty area and no spans.
        if (step.area.IsEmpty() && document == document_) return false;
        TakeChangedSpans(step, picture);
    }
    std::string newDocument = document;
    // The deque slot is allocated now, so that moving the step into it comes after all allocation.
    steps_.emplace_back();
    // From here on nothing allocates.
    if (resized) {
        // The step keeps the picture as it was before the resize, and the shadow becomes the new
        // picture.
        step.wholePicture = std::move(shadow_);
        shadow_ = std::move(resizedShadow);
    } else {
        CopySpansToShadow(step, picture);
    }
    if (document != document_) {
        step.changesDocument = true;
        // The step keeps the old name and the history takes the new one, so Swap can exchange them
        // back.
        step.document = std::exchange(document_, std::move(newDocument));
    }
    step.name = std::move(name);
    steps_.back() = std::move(step);
    PushedLast();
    return true;
}

void History::TakeChangedSpans(Step& step, const Bitmap& picture) const {
    step.spans.reserve(size_t(step.area.Height()));
    for (int y = step.area.top; y < step.area.bottom; ++y) step.spans.push_back(ChangedSpan(picture, y, step.area));
    size_t bytes = 0;
    for (const Span& span : step.spans) bytes += size_t(span.right - span.left) * 3;
    step.pixels.reserve(bytes);
    for (int y = step.area.top; y < step.area.bottom; ++y) {
        const Span& span = step.spans[size_t(y - step.area.top)];
        const uint8_t* before = PixelAt(shadow_, span.left, y);
        step.pixels.insert(step.pixels.end(), before, before + size_t(span.right - span.left) * 3);
    }
}

void History::CopySpansToShadow(const Step& step, const Bitmap& picture) {
    for (int y = step.area.top; y < step.area.bottom; ++y) {
        const Span& span = step.spans[size_t(y - step.area.top)];
        std::memcpy(RawPixelAt(shadow_, span.left, y), PixelAt(picture, span.left, y),
                    size_t(span.right - span.left) * 3);
    }
}

// The step just added last ends the redo branch.
void History::PushedLast() {
    // The steps from position_ up to, but not including, the one just pushed form the redo branch.
    // With 5 steps, position_ 3 and a new sixth step, steps 3 and 4 are dropped.
    const auto redone = steps_.begin() + ptrdiff_t(position_);
    const auto pushed = steps_.end() - 1;
    for (auto it = redone; it != pushed; ++it) bytes_ -= it->Bytes();
    steps_.erase(redone, pushed);
    // A saved state that lay on the erased branch can no longer be reached.
    if (saved_ > int64_t(position_)) saved_ = -1;
    bytes_ += steps_.back().Bytes();
    ++position_;
    Evict();
}

// Oldest first, but the step just recorded always stays, and so do the steps
// that can still be redone.
void History::Evict() {
    // position_ > 0 keeps the steps that can still be redone, and size > 1 keeps the newest step.
    while (position_ > 0 && steps_.size() > 1 && (steps_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
        bytes_ -= steps_.front().Bytes();
        steps_.pop_front();
        --position_;
        // Positions shift down by one. A saved_ of 0 named the oldest state, which is now gone, so
        // it becomes -1, and -1 stays -1.
        saved_ = saved_ > 0 ? saved_ - 1 : -1;
    }
}

void History::Swap(Step& step, Bitmap& picture) {
    // Only a resize step has a whole picture and no span pixels. A rename-only step has neither
    // and takes the span path with zero rows.
    const bool resizes = step.pixels.empty() && !step.wholePicture.IsEmpty();
    // The one copy a change of size needs, made before anything changes.
    Bitmap resizedShadow = resizes ? step.wholePicture : Bitmap();
    // A whole picture or a document name of another size changes the step's size.
    bytes_ -= step.Bytes();
    if (resizes) {
        // The picture takes the stored picture and the step takes the current one, so the step is
        // ready to swap back.
        picture.Exchange(step.wholePicture);
        shadow_ = std::move(resizedShadow);
    } else {
        SwapSpans(step, picture);
    }
    // Swapping rather than assigning leaves the step holding the name to restore on the reverse
    // move.
    if (step.changesDocument) std::swap(step.document, document_);
    bytes_ += step.Bytes();
}

void History::Undo(Bitmap& picture) {
    if (!CanUndo()) return;
    // Undo swaps the last done step, steps_[position_ - 1]; Redo swaps steps_[position_], the
    // first undone step.
    Swap(steps_[position_ - 1], picture);
    --position_;
}

void History::Redo(Bitmap& picture) {
    if (!CanRedo()) return;
    Swap(steps_[position_], picture);
    ++position_;
}

void History::GoTo(size_t position, Bitmap& picture) {
    // Each step is crossed through Undo or Redo one at a time, so GoTo costs one swap per step
    // crossed.
    position = std::min(position, steps_.size());
    while (position_ > position) Undo(picture);
    while (position_ < position) Redo(picture);
}

}  // namespace dotsmith
