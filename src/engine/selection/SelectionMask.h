#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"

namespace dotsmith {

// How a new shape meets the selection already made.
enum class SelectMode { Replace, Add, Subtract, Intersect };

// The selection of a painting: how much of each pixel is selected, 0 (not at
// all) to 255 (wholly), so that antialiased and feathered edges blend. A mask
// without pixels, or with every pixel at 0, is no selection.
class SelectionMask {
public:
    SelectionMask() = default;
    // Nothing selected in a picture of that size.
    SelectionMask(int width, int height);
    static SelectionMask All(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return bounds_.IsEmpty(); }
    // The smallest rectangle holding every selected pixel (right and bottom excluded).
    Rect Bounds() const { return bounds_; }
    uint8_t At(int x, int y) const { return coverage_[Index(x, y)]; }
    const uint8_t* Row(int y) const { return coverage_.data() + Index(0, y); }
    uint8_t* MutableRow(int y) { return coverage_.data() + Index(0, y); }
    // After rows were written through MutableRow.
    void FindBounds();

    // Puts shape (of the same size) into the selection as mode says: Add keeps
    // the larger coverage, Subtract takes shape's away, Intersect keeps the smaller.
    void Combine(const SelectionMask& shape, SelectMode mode);
    void Invert();
    void Clear();

    friend bool operator==(const SelectionMask&, const SelectionMask&) = default;

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> coverage_;
    Rect bounds_{};
};

// a blended toward b by the fraction coverage / 255, rounded.
inline uint8_t BlendChannel(uint8_t a, uint8_t b, uint8_t coverage) {
    return uint8_t(a + ((int(b) - int(a)) * coverage + (b >= a ? 127 : -127)) / 255);
}

}  // namespace dotsmith
