// Wave, the ripples and Shear: pixels slide along their own column or row by
// an offset that depends on where they stand.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/Error.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "effects/PaintFX.h"
#include "effects/RowBands.h"

namespace dotsmith {

namespace {

// Wave's offset for each column. The offset a column uses is the one computed
// after the column before it, so column 0 moves by 0.
std::vector<int> WaveOffsets(int width, int amount, int inference, int style) {
    const double alpha = std::numbers::pi / 2 / amount;
    const auto offsetAfter = [&](int x) {
        const double angle = alpha * x;
        switch (style) {
            case 0: return RoundHalfEven(amount * std::sin(angle));
            case 1: return RoundHalfEven(amount * std::sin(angle) * std::cos(angle));
            default: return RoundHalfEven(amount * std::sin(angle) * std::sin(inference * alpha * x));
        }
    };
    std::vector<int> offsets(size_t(std::max(width, 0)), 0);
    for (int x = 1; x < width; ++x) offsets[size_t(x)] = offsetAfter(x - 1);
    return offsets;
}

// Copies pixel (x, row) to (x, row + offset) for the rows bottomRow down to
// 0. Each row starts at offset 0, and nextOffset gives the next one after
// every pixel. Rows are visited bottom up, so every pixel is read before
// anything lands on it.
template <typename NextOffset>
void RippleRowsDown(Bitmap& bitmap, int bottomRow, NextOffset nextOffset) {
    for (int row = bottomRow; row >= 0; --row) {
        int offset = 0;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const size_t at = size_t(x) * 3;
            std::memcpy(bitmap.RawScanLine(row + offset) + at, bitmap.RawScanLine(row) + at, 3);
            offset = nextOffset(offset);
        }
    }
    bitmap.MarkDirty(bitmap.Bounds());
}

// The ripples' largest offset: the amount, but no more than half the height.
// A negative amount moves nothing.
int RippleReach(const Bitmap& bitmap, int amount) { return std::clamp(amount, 0, bitmap.Height() / 2); }

void RippleWithRandomOffsets(Bitmap& bitmap, int amount) {
    const int reach = RippleReach(bitmap, amount);
    RippleRowsDown(bitmap, bitmap.Height() - reach - 1, [reach](int) { return Random(reach); });
}

// Where Shear puts column x of row y: the row moved right by amount * y / 100
// and squeezed by w / (w + amount * h / 100), held inside the row.
int ShearTarget(int x, int y, int amount, int width, int height) {
    const double scale = width / (double(amount) * height / 100 + width);
    const double target = scale * (RoundHalfEven(double(amount) * y / 100) + x);
    return std::min(RoundHalfEven(target), width - 1);
}

}  // namespace

void TkryPaintFX::Wave(Bitmap& bitmap, int amount, int inference, int style) const {
    if (amount < 1) throw Error("Wave needs an amount of at least 1.");
    if (style < 0 || style > 2) throw Error("Wave has the styles 0, 1 and 2.");
    const int firstRow = amount;
    const int64_t lastRow = bitmap.Height() - 1 - 2 * int64_t(amount);
    if (lastRow < firstRow) return;
    const std::vector<int> offsets = WaveOffsets(bitmap.Width(), amount, inference, style);
    const Bitmap original = bitmap;
    // A column's offset is the same on every row, so no two source pixels
    // land on one place and the rows may be copied in any order.
    ForEachRowBand(int(lastRow) - firstRow + 1, int64_t(bitmap.RowBytes()), [&](int first, int end) {
        for (int y = firstRow + first; y < firstRow + end; ++y) {
            const uint8_t* in = original.ScanLine(y);
            for (int x = 0; x < bitmap.Width(); ++x) {
                const size_t at = size_t(x) * 3;
                std::memcpy(bitmap.RawScanLine(y + amount + offsets[size_t(x)]) + at, in + at, 3);
            }
        }
    });
    bitmap.MarkDirty(bitmap.Bounds());
}

void TkryPaintFX::RippleTooth(Bitmap& bitmap, int amount) const {
    bitmap.SetPixelFormat24();
    const int reach = RippleReach(bitmap, amount);
    RippleRowsDown(bitmap, bitmap.Height() - reach - 1,
                   [reach](int offset) { return offset + 1 > reach ? 0 : offset + 1; });
}

void TkryPaintFX::RippleRandom(Bitmap& bitmap, int amount) const {
    bitmap.SetPixelFormat24();
    Randomize();
    RippleWithRandomOffsets(bitmap, amount);
}

void TkryPaintFX::RippleRandom(Bitmap& bitmap, int amount, uint32_t seed) const {
    bitmap.SetPixelFormat24();
    SetRandomSeed(seed);
    RippleWithRandomOffsets(bitmap, amount);
}

void ApplyShear(Bitmap& bitmap, int amount) {
    bitmap.SetPixelFormat24();
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    // The window's slider gives 0..100; beyond that the squeeze factor loses
    // its meaning, and below -100 it would divide by zero.
    amount = std::clamp(amount, 0, 100);
    ForEachRowBand(height, int64_t(bitmap.RowBytes()), [&](int first, int end) {
        // The sheared row starts white: the pixels no column reaches.
        std::vector<uint8_t> sheared(bitmap.RowBytes());
        for (int y = first; y < end; ++y) {
            std::fill(sheared.begin(), sheared.end(), uint8_t(255));
            uint8_t* row = bitmap.RawScanLine(y);
            for (int x = 0; x < width; ++x) {
                std::memcpy(&sheared[size_t(ShearTarget(x, y, amount, width, height)) * 3], row + size_t(x) * 3, 3);
            }
            std::memcpy(row, sheared.data(), sheared.size());
        }
    });
    bitmap.MarkDirty(bitmap.Bounds());
}

}  // namespace dotsmith
