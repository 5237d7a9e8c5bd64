/*
 * Keeps a selection's coverage together with the rectangle around its nonzero pixels. Each method
 * that rewrites coverage ends by refreshing bounds_, which IsEmpty and Bounds read, so callers who
 * write rows through MutableRow must call FindBounds afterwards.
 */
#include "selection/SelectionMask.h"

#include <algorithm>

namespace dotsmith {

// Negative sizes become zero, giving a mask with no pixels.
SelectionMask::SelectionMask(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), coverage_(size_t(width_) * size_t(height_), 0) {}

SelectionMask SelectionMask::All(int width, int height) {
    SelectionMask mask(width, height);
    std::fill(mask.coverage_.begin(), mask.coverage_.end(), uint8_t(255));
    mask.bounds_ = mask.width_ > 0 && mask.height_ > 0 ? Rect{0, 0, mask.width_, mask.height_} : Rect{};
    return mask;
}

void SelectionMask::FindBounds() {
    // The rectangle starts inverted so that any nonzero pixel pulls it into place; a mask with
    // none leaves it inverted, and it becomes the empty Rect.
    Rect found{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = Row(y);
        const uint8_t* end = row + width_;
        const uint8_t* first = std::find_if(row, end, [](uint8_t c) { return c != 0; });
        if (first == end) continue;
        // The reverse search's base is one past the last nonzero pixel, matching the excluded
        // right edge.
        const uint8_t* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                           [](uint8_t c) { return c != 0; }).base();
        found.left = std::min(found.left, int(first - row));
        found.right = std::max(found.right, int(last - row));
        found.top = std::min(found.top, y);
        found.bottom = y + 1;
    }
    bounds_ = found.IsEmpty() ? Rect{} : found;
}

void SelectionMask::Combine(const SelectionMask& shape, SelectMode mode) {
    if (mode == SelectMode::Replace) {
        *this = shape;
        return;
    }
    const auto combine = [mode](uint8_t held, uint8_t added) -> uint8_t {
        switch (mode) {
            case SelectMode::Add: return std::max(held, added);
            // Example: held 200 and added 100 give min(200, 155) = 155.
            case SelectMode::Subtract: return std::min(held, uint8_t(255 - added));
            case SelectMode::Intersect: return std::min(held, added);
            case SelectMode::Replace: break;
        }
        return added;
    };
    // Walks shape's coverage alongside this mask's, so shape must have the same size.
    std::transform(coverage_.begin(), coverage_.end(), shape.coverage_.begin(), coverage_.begin(), combine);
    FindBounds();
}

void SelectionMask::Invert() {
    for (uint8_t& c : coverage_) c = uint8_t(255 - c);
    FindBounds();
}

void SelectionMask::Clear() {
    std::fill(coverage_.begin(), coverage_.end(), uint8_t(0));
    bounds_ = {};
}

}  // namespace dotsmith
