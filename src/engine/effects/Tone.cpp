// Colour and tone effects: routines that change pixel values where they stand.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>

#include "core/Numbers.h"
#include "core/Random.h"
#include "effects/PaintFX.h"
#include "effects/RowBands.h"
#include "effects/ToneRows.h"

namespace dotsmith {

namespace {

constexpr int kBlueByte = 0;
constexpr int kGreenByte = 1;
constexpr int kRedByte = 2;

// Amounts come as any 32-bit integer, so products are formed in 64 bits.
uint8_t ClampToByte(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : uint8_t(v); }

template <typename Rule>
ByteTable TableOf(Rule rule) {
    ByteTable table{};
    for (int c = 0; c < 256; ++c) table[size_t(c)] = rule(c);
    return table;
}

const ByteTable kIdentity = TableOf([](int c) { return uint8_t(c); });
const ByteTable kCleared{};

void MatchSize(const Bitmap& source, Bitmap& destination) {
    if (destination.Width() != source.Width() || destination.Height() != source.Height()) {
        destination.SetSize(source.Width(), source.Height());
    }
}

// Each byte of source through its channel's table into destination, which
// may be source itself: every byte depends on nothing but its old value.
void MapBytes(const Bitmap& source, Bitmap& destination, const PixelTables& tables) {
    MatchSize(source, destination);
    MapPicture(source, destination, tables);
}

void MapBytes(Bitmap& bitmap, const ByteTable& table) { MapBytes(bitmap, bitmap, {table, table, table}); }

// Colors family: the chosen channel becomes 255 inside the open band
// (low, high) and 0 outside it; the other two are cleared or kept.
void ColorBand(Bitmap& bitmap, int channelByte, int low, int high, const ByteTable& others) {
    PixelTables tables{others, others, others};
    tables[size_t(channelByte)] = TableOf([=](int c) { return uint8_t(low < c && c < high ? 255 : 0); });
    MapBytes(bitmap, bitmap, tables);
}

// Turns black the pixels that equal colour (when matching) or differ from it,
// and makes black the bitmap's transparent colour.
void BlackenPixels(Bitmap& bitmap, Colour colour, bool matching) {
    bitmap.SetPixelFormat24();
    const Colour rgb = ColorToRGB(colour);
    const uint8_t key[3] = {BlueOf(rgb), GreenOf(rgb), RedOf(rgb)};
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
            if ((std::memcmp(p, key, 3) == 0) == matching) std::memset(p, 0, 3);
        }
    }
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(kBlack);
}

// The row or column a SplitBlur tap reads, distance d before or after i on an
// axis of the given size. Where the rule's fallback (i itself before, size - i
// after) still lies outside the picture, the read is held at the nearest edge.
int TapBefore(int i, int d, int size) {
    const int64_t tap = int64_t(i) - d;
    return int(std::clamp<int64_t>(tap >= 0 ? tap : i, 0, size - 1));
}
int TapAfter(int i, int d, int size) {
    const int64_t tap = int64_t(i) + d;
    return int(std::clamp<int64_t>(tap < size ? tap : size - i, 0, size - 1));
}

uint8_t AverageOfFour(int a, int b, int c, int d) { return uint8_t((a + b + c + d) >> 2); }

// One SplitBlur row, in place and in reading order: pixels already rewritten
// are read rewritten (the upper or lower row may be this very row). The
// middle stretch, whose taps sit a fixed distance apart, is one plain loop.
void SplitBlurRow(uint8_t* row, const uint8_t* upper, const uint8_t* lower, int width, int distance) {
    const int reach = int(std::min<int64_t>(std::abs(int64_t(distance)), width));
    const auto blurPixel = [&](int x) {
        const size_t left = size_t(TapBefore(x, distance, width)) * 3;
        const size_t right = size_t(TapAfter(x, distance, width)) * 3;
        for (size_t c = 0; c < 3; ++c) {
            row[size_t(x) * 3 + c] =
                AverageOfFour(upper[left + c], lower[left + c], upper[right + c], lower[right + c]);
        }
    };
    const int middleEnd = std::max(reach, width - reach);
    for (int x = 0; x < std::min(reach, width); ++x) blurPixel(x);
    const size_t offset = size_t(reach) * 3;
    for (size_t i = offset; i < size_t(middleEnd) * 3; ++i) {
        row[i] = AverageOfFour(upper[i - offset], lower[i - offset], upper[i + offset], lower[i + offset]);
    }
    for (int x = middleEnd; x < width; ++x) blurPixel(x);
}

// Seamless's fade: from `from` towards `to`, step k of steps.
uint8_t FadeStep(int from, int to, int steps, int k) {
    return uint8_t(RoundHalfEven(from + double(to - from) / steps * k));
}

}  // namespace

void TkryPaintFX::Contrast(Bitmap& bitmap, int amount) const {
    MapBytes(bitmap, TableOf([amount](int c) {
        const int64_t d = int64_t(std::abs(127 - c)) * amount / 255;
        return ClampToByte(c > 127 ? c + d : c - d);
    }));
}

void TkryPaintFX::Saturation(Bitmap& bitmap, int amount) const {
    ForEachRowBand(bitmap.Height(), int64_t(bitmap.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) SaturateRow(bitmap.RawScanLine(y), bitmap.Width(), amount);
    });
    bitmap.MarkDirty(bitmap.Bounds());
}

void TkryPaintFX::Brightness(Bitmap& bitmap, int amount) const {
    MapBytes(bitmap, TableOf([amount](int c) { return ClampToByte(c + int64_t(amount) * (255 - c) / 255); }));
}

void TkryPaintFX::ColorNoise(Bitmap& bitmap, int amount) const {
    const int half = amount / 2;
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.ScanLine(y);
        for (size_t i = 0; i < bitmap.RowBytes(); ++i) p[i] = ClampToByte(int64_t(p[i]) + Random(amount) - half);
    }
}

void TkryPaintFX::MonoNoise(Bitmap& bitmap, int amount) const {
    const int half = amount / 2;
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
            const int64_t offset = int64_t(Random(amount)) - half;
            for (int c = 0; c < 3; ++c) p[c] = ClampToByte(p[c] + offset);
        }
    }
}

void TkryPaintFX::SplitBlur(Bitmap& bitmap, int distance) const {
    if (distance == 0) return;
    const int height = bitmap.Height();
    for (int y = 0; y < height; ++y) {
        const uint8_t* upper = std::as_const(bitmap).ScanLine(TapBefore(y, distance, height));
        const uint8_t* lower = std::as_const(bitmap).ScanLine(TapAfter(y, distance, height));
        SplitBlurRow(bitmap.ScanLine(y), upper, lower, bitmap.Width(), distance);
    }
}

void TkryPaintFX::GaussianBlur(Bitmap& bitmap, int passes) const {
    for (int pass = 0; pass <= passes; ++pass) SplitBlur(bitmap, 3);
}

void TkryPaintFX::Smooth(Bitmap&, int) const {}

void TkryPaintFX::Seamless(Bitmap& bitmap, int divisor) const {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    if (bitmap.IsEmpty()) return;
    divisor = std::max(divisor, 1);
    // With a divisor of 1 the top fade would reach for row h, below the
    // picture; the last row is as far as it can go.
    const int dy = std::min(height / divisor, height - 1);
    const int dx = width / divisor;

    std::memmove(bitmap.ScanLine(0), std::as_const(bitmap).ScanLine(height - 1), bitmap.RowBytes());
    const uint8_t* top = std::as_const(bitmap).ScanLine(0);
    const uint8_t* fadeTo = std::as_const(bitmap).ScanLine(dy);
    for (int r = 1; r < dy; ++r) {
        uint8_t* row = bitmap.ScanLine(r);
        for (size_t i = 0; i < bitmap.RowBytes(); ++i) row[i] = FadeStep(top[i], fadeTo[i], dy, r);
    }

    const size_t lastPixel = size_t(width - 1) * 3;
    const size_t fadeToPixel = size_t(width - dx) * 3;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        std::memmove(row + lastPixel, row, 3);
        for (int g = 1; g < dx; ++g) {
            uint8_t* p = row + size_t(width - 1 - g) * 3;
            for (size_t c = 0; c < 3; ++c) p[c] = FadeStep(row[lastPixel + c], row[fadeToPixel + c], dx, g);
        }
    }
}

void TkryPaintFX::Mosaic(Bitmap& bitmap, int blockSize) const {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    // Blocks larger than the picture are cut short to it anyway.
    const int n = std::min(blockSize, std::max(width, height));
    if (n <= 1) return;
    for (int top = 0; top < height; top += n) {
        uint8_t* sampleRow = bitmap.ScanLine(top);
        for (int left = 0; left < width; left += n) {
            const uint8_t* sample = sampleRow + size_t(left) * 3;
            for (int x = left + 1; x < std::min(left + n, width); ++x) {
                std::memcpy(sampleRow + size_t(x) * 3, sample, 3);
            }
        }
        for (int y = top + 1; y < std::min(top + n, height); ++y) {
            std::memcpy(bitmap.ScanLine(y), sampleRow, bitmap.RowBytes());
        }
    }
}

void TkryPaintFX::Emboss(Bitmap& bitmap) const {
    constexpr int kReach = 3;  // the relief pixel is 3 to the right in the row below
    if (bitmap.Width() <= kReach || bitmap.Height() < 2) return;
    const size_t bytes = size_t(bitmap.Width() - kReach) * 3;
    for (int y = 0; y + 1 < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        const uint8_t* relief = std::as_const(bitmap).ScanLine(y + 1) + kReach * 3;
        for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(((255 - relief[i]) + row[i]) >> 1);
    }
}

void TkryPaintFX::ColorsRed(Bitmap& bitmap, int low, int high) const {
    ColorBand(bitmap, kRedByte, low, high, kCleared);
}
void TkryPaintFX::ColorsGreen(Bitmap& bitmap, int low, int high) const {
    ColorBand(bitmap, kGreenByte, low, high, kCleared);
}
void TkryPaintFX::ColorsBlue(Bitmap& bitmap, int low, int high) const {
    ColorBand(bitmap, kBlueByte, low, high, kCleared);
}
void TkryPaintFX::ColorsXRed(Bitmap& bitmap, int low, int high) const {
    ColorBand(bitmap, kRedByte, low, high, kIdentity);
}
void TkryPaintFX::ColorsXGreen(Bitmap& bitmap, int low, int high) const {
    ColorBand(bitmap, kGreenByte, low, high, kIdentity);
}
void TkryPaintFX::ColorsXBlue(Bitmap& bitmap, int low, int high) const {
    ColorBand(bitmap, kBlueByte, low, high, kIdentity);
}

void TkryPaintFX::Solarize(const Bitmap& source, Bitmap& destination, int threshold) const {
    destination.SetPixelFormat24();
    MatchSize(source, destination);
    ForEachRowBand(source.Height(), int64_t(source.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            SolarizeRow(source.ScanLine(y), destination.RawScanLine(y), source.Width(), threshold);
        }
    });
    destination.MarkDirty(destination.Bounds());
}

void TkryPaintFX::Posterize(const Bitmap& source, Bitmap& destination, int step) const {
    destination.SetPixelFormat24();
    // A step of 0 has no multiples to round to: the channels stay as they are.
    const ByteTable table = step == 0 ? kIdentity : TableOf([step](int c) {
        const double level = double(step) * std::nearbyint(double(c) / step);
        return uint8_t(std::min(level, 255.0));
    });
    MapBytes(source, destination, {table, table, table});
}

void TkryPaintFX::KeepOnlyColor(Bitmap& bitmap, Colour colour) const { BlackenPixels(bitmap, colour, false); }

void TkryPaintFX::RemoveColor(Bitmap& bitmap, Colour colour) const { BlackenPixels(bitmap, colour, true); }

SplitLightCurve MakeSplitLightCurve() {
    SplitLightCurve curve{};
    for (int i = 0; i < 256; ++i) {
        curve[size_t(i)] = uint8_t(RoundHalfEven(255.0 * std::sin(i / 255.0 * std::numbers::pi / 2)));
    }
    return curve;
}

void ApplySplitLight(Bitmap& bitmap, int count, const SplitLightCurve& curve) {
    if (count <= 0) return;
    // count passes through the curve are one pass through the curve composed
    // count times; since the curve only lifts, the composition soon stops changing.
    ByteTable composed = kIdentity;
    for (int pass = 0; pass < count; ++pass) {
        const ByteTable next = TableOf([&](int c) { return curve[composed[size_t(c)]]; });
        if (next == composed) break;
        composed = next;
    }
    MapBytes(bitmap, composed);
}

}  // namespace dotsmith
