#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "surface/Bitmap.h"
#include "surface/Coverage.h"
#include "surface/Surface.h"

namespace dotsmith {

// An 8x8 hatch: one byte per row, bit 7 is column 0. Aligned to the bitmap's
// origin, so neighbouring figures continue each other's pattern.
using HatchPattern = std::array<uint8_t, 8>;

// The pattern of a hatched brush style; null for solid and clear.
const HatchPattern* HatchOf(BrushStyle style);

// How the pixels of one kind of paint are coloured.
struct Ink {
    bool visible = false;
    Colour colour = kBlack;                // already resolved to red, green, blue
    const HatchPattern* hatch = nullptr;  // when set, only the pattern's pixels are painted
};

// The inks of one figure and how they combine with the picture.
struct Inks {
    PenMode mode = PenMode::Copy;
    Ink pen;
    Ink gap;
    Ink fill;

    const Ink& For(Paint paint) const {
        return paint == Paint::Pen ? pen : paint == Paint::PenGap ? gap : fill;
    }
};

Ink SolidInk(Colour c);
// The brush as a fill: nothing when clear, its colour on the hatch's lines when hatched.
Ink BrushInk(const Brush& brush);

// Paints the spans, each moved by offset, and returns the rectangle around
// what was painted, for the caller to mark dirty once.
Rect PaintSpans(Bitmap& target, std::span<const Span> spans, const Inks& inks, Point offset = {});

// Row primitives on pixels stored blue, green, red.
void FillPixels(uint8_t* p, size_t count, Colour c);
void XorPixels(uint8_t* p, size_t count, Colour c);
void AndPixels(uint8_t* p, size_t count, Colour c);

}  // namespace dotsmith
