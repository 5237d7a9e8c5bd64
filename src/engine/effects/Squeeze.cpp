// Squeezes, splits, flips and quarter turns: routines that rebuild a picture
// row by row or by moving whole rows and pixels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "surface/Surface.h"
#include "core/Numbers.h"
#include "effects/PaintFX.h"

namespace dotsmith {

namespace {

// Negative amounts stretch rows past the picture's edges (the squeeze brushes
// pass angles down to -180); holding them above this keeps every span's ends
// inside int for any picture we can hold.
constexpr int kLowestAmount = -(1 << 29);

struct Span {
    int left;
    int right;  // excluded; left of left when the row is drawn mirrored
};

// Where row y stands on the half turn from the top row (0) to the bottom row
// (pi). A picture one row high has its row in the middle.
double RowAngle(int y, int height) {
    return height == 1 ? std::numbers::pi / 2 : std::numbers::pi * y / (height - 1);
}

Span SqueezeSpan(SqueezeKind kind, int amount, int y, int width, int height) {
    const double angle = RowAngle(y, height);
    const auto margins = [width](int m) { return Span{m, width - m}; };
    const auto aroundCentre = [centre = width / 2](int e) { return Span{centre - e, centre + e}; };
    switch (kind) {
        case SqueezeKind::Horizontal: return margins(amount);
        case SqueezeKind::Top: return margins(RoundHalfEven(double(amount) * (height - y - 1) / height));
        case SqueezeKind::Bottom: return margins(RoundHalfEven(double(amount) * y / height));
        case SqueezeKind::Diamond: return margins(RoundHalfEven(amount * std::fabs(std::cos(angle))));
        case SqueezeKind::Waste: return margins(RoundHalfEven(amount * std::fabs(std::sin(angle))));
        case SqueezeKind::Round: return aroundCentre(RoundHalfEven(amount * std::fabs(std::sin(angle))));
        case SqueezeKind::DoubleRound:
            return aroundCentre(RoundHalfEven(amount * std::fabs(std::sin(2 * angle))));
        case SqueezeKind::SplitRound:
        case SqueezeKind::SplitWaste: break;
    }
    throw std::invalid_argument("Squeeze takes the squeeze kinds 7 to 13");
}

// The width of each edge span of a Split row.
int SplitReach(SqueezeKind kind, int amount, int y, int height) {
    const double angle = RowAngle(y, height);
    switch (kind) {
        case SqueezeKind::SplitRound: return RoundHalfEven(amount * std::fabs(std::sin(angle)));
        case SqueezeKind::SplitWaste: return RoundHalfEven(amount * std::fabs(std::cos(angle)));
        default: break;
    }
    throw std::invalid_argument("Split takes the split kinds 14 and 15");
}

// Copies count pixels of row y of source, from column first on, into a strip.
void CopyIntoStrip(Bitmap& strip, const Bitmap& source, int y, int first, int count) {
    std::memcpy(strip.RawScanLine(0), source.ScanLine(y) + size_t(first) * 3, size_t(count) * 3);
}

void StretchStrip(Surface& canvas, const Bitmap& strip, Span span, int y) {
    canvas.StretchDraw(Rect{span.left, y, span.right, y + 1}, strip);
}

}  // namespace

void TkryPaintFX::Squeeze(const Bitmap& source, Bitmap& destination, SqueezeKind kind, int amount) const {
    if (source.IsEmpty()) return;
    const int width = source.Width();
    const int height = source.Height();
    amount = std::clamp(amount, kLowestAmount, width / 2);
    Bitmap strip(width, 1);
    Surface canvas(destination);
    for (int y = 0; y < height; ++y) {
        CopyIntoStrip(strip, source, y, 0, width);
        StretchStrip(canvas, strip, SqueezeSpan(kind, amount, y, width, height), y);
    }
}

void TkryPaintFX::Split(const Bitmap& source, Bitmap& destination, SqueezeKind kind, int amount) const {
    Surface canvas(destination);
    if (amount == 0) {
        canvas.Draw(0, 0, source);
        return;
    }
    const int width = source.Width();
    const int height = source.Height();
    const int half = width / 2;
    if (half == 0) return;
    amount = std::clamp(amount, kLowestAmount, half);
    // For an odd width the last column belongs to neither half.
    Bitmap leftHalf(half, 1);
    Bitmap rightHalf(half, 1);
    for (int y = 0; y < height; ++y) {
        CopyIntoStrip(leftHalf, source, y, 0, half);
        CopyIntoStrip(rightHalf, source, y, half, half);
        const int reach = SplitReach(kind, amount, y, height);
        StretchStrip(canvas, leftHalf, {0, reach}, y);
        StretchStrip(canvas, rightHalf, {width - reach, width}, y);
    }
}

// Swapping rows (or pixels) in place gives the pixels of a mirrored copy
// without making a second picture.
void TkryPaintFX::FlipTopBottom(Bitmap& bitmap) const {
    bitmap.SetPixelFormat24();
    for (int top = 0, bottom = bitmap.Height() - 1; top < bottom; ++top, --bottom) {
        uint8_t* upper = bitmap.RawScanLine(top);
        std::swap_ranges(upper, upper + bitmap.RowBytes(), bitmap.RawScanLine(bottom));
    }
    bitmap.MarkDirty(bitmap.Bounds());
}

void TkryPaintFX::FlipLeftRight(Bitmap& bitmap) const {
    bitmap.SetPixelFormat24();
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.RawScanLine(y);
        for (int left = 0, right = bitmap.Width() - 1; left < right; ++left, --right) {
            std::swap_ranges(row + size_t(left) * 3, row + size_t(left) * 3 + 3, row + size_t(right) * 3);
        }
    }
    bitmap.MarkDirty(bitmap.Bounds());
}

void TkryPaintFX::RotateClockwise(const Bitmap& source, Bitmap& destination) const {
    if (&source == &destination) {
        const Bitmap unturned = source;
        RotateClockwise(unturned, destination);
        return;
    }
    const int width = source.Width();
    const int height = source.Height();
    destination.SetPixelFormat24();
    destination.SetSize(height, width);
    // Source pixel (x, y) goes to column height - 1 - y of row x. Square tiles
    // keep the rows of both pictures in the cache while columns are written.
    constexpr int kTile = 64;
    for (int tileTop = 0; tileTop < height; tileTop += kTile) {
        for (int tileLeft = 0; tileLeft < width; tileLeft += kTile) {
            for (int y = tileTop; y < std::min(tileTop + kTile, height); ++y) {
                const uint8_t* in = source.ScanLine(y);
                const size_t column = size_t(height - 1 - y) * 3;
                for (int x = tileLeft; x < std::min(tileLeft + kTile, width); ++x) {
                    std::memcpy(destination.RawScanLine(x) + column, in + size_t(x) * 3, 3);
                }
            }
        }
    }
    destination.MarkDirty(destination.Bounds());
}

}  // namespace dotsmith
