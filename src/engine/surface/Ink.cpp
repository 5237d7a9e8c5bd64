/*
 * Builds six 8x8 hatch patterns at compile time and paints coverage spans onto a 24-bit bitmap
 * stored blue, green, red. PaintSpans picks one pixel operation per pen mode and hands it as a
 * lambda to PaintSpansWith. That function moves each span by the offset, takes the ink for its
 * paint kind and skips invisible inks. It then fills the whole run, or only the pattern's columns
 * through PaintHatched. It grows a box over the pixels actually written and returns it.
 * FillPixels, XorPixels and AndPixels are the row operations the lambdas call.
 */
#include "surface/Ink.h"

#include <algorithm>
#include <cstring>

namespace dotsmith {

namespace {

constexpr HatchPattern MakeHatch(bool (*on)(int x, int y)) {
    HatchPattern rows{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 is column 0, so x = 0 sets 0x80 and x = 7 sets 0x01 in row y.
            if (on(x, y)) rows[size_t(y)] = uint8_t(rows[size_t(y)] | (0x80 >> x));
        }
    }
    return rows;
}

constexpr bool HorizontalLine(int, int y) { return y == 0; }
constexpr bool VerticalLine(int x, int) { return x == 0; }
constexpr bool ForwardDiagonal(int x, int y) { return x == y; }      // top-left to bottom-right
constexpr bool BackwardDiagonal(int x, int y) { return x + y == 7; }  // bottom-left to top-right

constexpr HatchPattern kHorizontal = MakeHatch(HorizontalLine);
constexpr HatchPattern kVertical = MakeHatch(VerticalLine);
constexpr HatchPattern kFDiagonal = MakeHatch(ForwardDiagonal);
constexpr HatchPattern kBDiagonal = MakeHatch(BackwardDiagonal);
// Row 0 comes out as 0xFF and rows 1 to 7 as 0x80.
constexpr HatchPattern kCross =
    MakeHatch([](int x, int y) { return HorizontalLine(x, y) || VerticalLine(x, y); });
constexpr HatchPattern kDiagCross =
    MakeHatch([](int x, int y) { return ForwardDiagonal(x, y) || BackwardDiagonal(x, y); });

struct ColumnRange {
    int first = 0;
    int end = 0;  // exclusive; first == end when nothing was painted
};

template <typename Combine>
ColumnRange PaintHatched(uint8_t* row, const Span& s, const Ink& ink, Combine combine) {
    // The row is chosen by the span's bitmap row, so the pattern stays fixed to the bitmap's
    // origin wherever the figure lies.
    const uint8_t lines = (*ink.hatch)[size_t(s.y & 7)];
    // Starting with first == end == x1 marks "nothing painted"; first only shrinks through min,
    // and end is the last painted column plus one because x rises.
    ColumnRange painted{s.x1, s.x1};
    // An all-zero pattern row, such as rows 1 to 7 of the horizontal hatch, paints nothing.
    if (lines == 0) return painted;
    for (int x = s.x0; x < s.x1; ++x) {
        // Columns are tested by bitmap column: the vertical pattern (0x80 on every row) paints x =
        // 0, 8, 16 and so on.
        if (lines & (0x80 >> (x & 7))) {
            combine(row + size_t(x) * 3, 1, ink.colour);
            painted.first = std::min(painted.first, x);
            painted.end = x + 1;
        }
    }
    return painted;
}

// One loop per pen mode, so that the pixel operation is inlined: outlines
// of big figures are thousands of one-pixel spans.
template <typename Combine>
Rect PaintSpansWith(Bitmap& target, std::span<const Span> spans, const Inks& inks, Point offset, Combine combine) {
    // Indexed by the Paint's underlying value, so this order must match that enum's order.
    const Ink* byPaint[3] = {&inks.fill, &inks.gap, &inks.pen};
    uint8_t* const pixels = target.RawScanLine(0);
    const size_t rowBytes = target.RowBytes();
    // Starts as an inverted box; if no span paints, left < right stays false and an empty Rect is
    // returned.
    int left = target.Width(), right = 0, top = target.Height(), bottom = 0;
    for (Span s : spans) {
        s = {s.y + offset.y, s.x0 + offset.x, s.x1 + offset.x, s.paint};
        const Ink& ink = *byPaint[size_t(s.paint)];
        if (!ink.visible) continue;
        uint8_t* row = pixels + size_t(s.y) * rowBytes;
        // A solid ink counts the whole span as painted.
        ColumnRange painted{s.x0, s.x1};
        if (ink.hatch) {
            painted = PaintHatched(row, s, ink, combine);
            // A hatched span that hit no pattern pixel must not widen the box.
            if (painted.first == painted.end) continue;
        } else {
            combine(row + size_t(s.x0) * 3, size_t(s.x1 - s.x0), ink.colour);
        }
        left = std::min(left, painted.first);
        right = std::max(right, painted.end);
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y + 1);
    }
    return left < right ? Rect{left, top, right, bottom} : Rect{};
}

}  // namespace

// Solid and Clear, and any style not listed, give null, which means unhatched.
const HatchPattern* HatchOf(BrushStyle style) {
    switch (style) {
        case BrushStyle::Horizontal: return &kHorizontal;
        case BrushStyle::Vertical: return &kVertical;
        case BrushStyle::FDiagonal: return &kFDiagonal;
        case BrushStyle::BDiagonal: return &kBDiagonal;
        case BrushStyle::Cross: return &kCross;
        case BrushStyle::DiagCross: return &kDiagCross;
        case BrushStyle::Solid:
        case BrushStyle::Clear: break;
    }
    return nullptr;
}

Ink SolidInk(Colour c) { return {true, ColorToRGB(c), nullptr}; }

Ink BrushInk(const Brush& brush) {
    // The default Ink is invisible, so PaintSpansWith skips every span painted with it.
    if (brush.style == BrushStyle::Clear) return {};
    return {true, ColorToRGB(brush.color), HatchOf(brush.style)};
}

Rect PaintSpans(Bitmap& target, std::span<const Span> spans, const Inks& inks, Point offset) {
    // No spans: the bitmap is not touched and the box is empty.
    if (spans.empty()) return {};
    switch (inks.mode) {
        case PenMode::Copy:
            return PaintSpansWith(target, spans, inks, offset,
                                  [](uint8_t* p, size_t n, Colour c) { FillPixels(p, n, c); });
        case PenMode::NotXor:  // ~(p ^ c) == p ^ ~c
            return PaintSpansWith(target, spans, inks, offset,
                                  [](uint8_t* p, size_t n, Colour c) { XorPixels(p, n, ~c); });
        // ANDing with the complement clears exactly the bits set in the pen colour.
        case PenMode::MaskNotPen:
            return PaintSpansWith(target, spans, inks, offset,
                                  [](uint8_t* p, size_t n, Colour c) { AndPixels(p, n, ~c); });
    }
    // A mode outside the three listed paints nothing.
    return {};
}

// Writes one pixel, then doubles the written stretch with memcpy: long rows
// fill at the speed of a block copy. The few pixels of small figures' spans
// are written one by one.
void FillPixels(uint8_t* p, size_t count, Colour c) {
    // Spans of up to 8 pixels are stored pixel by pixel.
    constexpr size_t kShortSpan = 8;
    if (count <= kShortSpan) {
        for (size_t i = 0; i < count; ++i) StorePixel(p + 3 * i, c);
        return;
    }
    StorePixel(p, c);
    // Each copy doubles the filled stretch; for count 10, done goes 1, 2, 4, 8 and a last copy of
    // 2 pixels reaches 10. The source is the first n pixels with n <= done, so the two ranges
    // never overlap.
    for (size_t done = 1; done < count;) {
        const size_t n = std::min(done, count - done);
        std::memcpy(p + done * 3, p, n * 3);
        done += n;
    }
}

void XorPixels(uint8_t* p, size_t count, Colour c) {
    // Red sits in the low byte and blue in bits 16 to 23, while byte 0 of a stored pixel is blue.
    const uint8_t b = uint8_t(c >> 16), g = uint8_t(c >> 8), r = uint8_t(c);
    for (size_t i = 0; i < count; ++i, p += 3) {
        p[0] ^= b;
        p[1] ^= g;
        p[2] ^= r;
    }
}

// Same channel split as XorPixels; a zero channel in c clears that byte.
void AndPixels(uint8_t* p, size_t count, Colour c) {
    const uint8_t b = uint8_t(c >> 16), g = uint8_t(c >> 8), r = uint8_t(c);
    for (size_t i = 0; i < count; ++i, p += 3) {
        p[0] &= b;
        p[1] &= g;
        p[2] &= r;
    }
}

}  // namespace dotsmith
