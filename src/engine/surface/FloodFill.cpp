#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "surface/Coverage.h"
#include "surface/Ink.h"
#include "surface/Surface.h"

namespace dotsmith {

namespace {

// One bit per pixel: the pixels the fill has taken already.
class PixelSet {
public:
    PixelSet(int width, int height)
        : wordsPerRow_((size_t(width) + 63) / 64), bits_(wordsPerRow_ * size_t(height)) {}

    bool Has(int x, int y) const { return (bits_[Word(x, y)] >> (x & 63)) & 1; }

    void AddRun(int y, int x0, int x1) {
        for (int x = x0; x < x1;) {
            const int inWord = x & 63;
            const int n = std::min(64 - inWord, x1 - x);
            const uint64_t mask = (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << inWord;
            bits_[Word(x, y)] |= mask;
            x += n;
        }
    }

private:
    size_t Word(int x, int y) const { return size_t(y) * wordsPerRow_ + size_t(x >> 6); }

    size_t wordsPerRow_;
    std::vector<uint64_t> bits_;
};

// Whether a pixel belongs to the area: near the given colour (surface fill)
// or not near it (border fill). Tolerance 0 compares the three bytes at once.
class AreaTest {
public:
    AreaTest(Colour c, bool sameColour, int tolerance)
        : key_(Packed(ColorToRGB(c))), sameColour_(sameColour), tolerance_(tolerance) {}
    bool operator()(const uint8_t* p) const {
        if (tolerance_ == 0) {
            const uint32_t value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            return (value == key_) == sameColour_;
        }
        return Near(p) == sameColour_;
    }

private:
    // The bytes as a row stores them: blue, green, red.
    static uint32_t Packed(Colour rgb) {
        return uint32_t(BlueOf(rgb)) | uint32_t(GreenOf(rgb)) << 8 | uint32_t(RedOf(rgb)) << 16;
    }
    bool Near(const uint8_t* p) const {
        for (int channel = 0; channel < 3; ++channel) {
            const int key = int((key_ >> (8 * channel)) & 0xFF);
            if (std::abs(int(p[channel]) - key) > tolerance_) return false;
        }
        return true;
    }
    uint32_t key_;
    bool sameColour_;
    int tolerance_;
};

// The 4-connected area holding (x, y), as the maximal runs of each row. The
// work waits on a heap stack of seeds, one per run found next to a run taken,
// so an area of any size and shape needs no deep call stack.
std::vector<Span> AreaAround(const Bitmap& bitmap, int x, int y, const AreaTest& inArea) {
    std::vector<Span> runs;
    const int width = bitmap.Width(), height = bitmap.Height();
    PixelSet taken(width, height);
    std::vector<Point> seeds{{x, y}};
    while (!seeds.empty()) {
        const Point seed = seeds.back();
        seeds.pop_back();
        if (taken.Has(seed.x, seed.y)) continue;
        const uint8_t* row = bitmap.ScanLine(seed.y);
        int left = seed.x, right = seed.x + 1;
        while (left > 0 && inArea(row + size_t(left - 1) * 3)) --left;
        while (right < width && inArea(row + size_t(right) * 3)) ++right;
        taken.AddRun(seed.y, left, right);
        runs.push_back({seed.y, left, right, Paint::Fill});
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const uint8_t* next = bitmap.ScanLine(ny);
            // A run is taken whole or not at all, so its first pixel tells.
            for (int nx = left; nx < right; ++nx) {
                if (!inArea(next + size_t(nx) * 3)) continue;
                if (!taken.Has(nx, ny)) seeds.push_back({nx, ny});
                while (nx + 1 < right && inArea(next + size_t(nx + 1) * 3)) ++nx;
            }
        }
    }
    return runs;
}

// Every pixel of the picture in the area, connected or not, as runs.
std::vector<Span> AreaEverywhere(const Bitmap& bitmap, const AreaTest& inArea) {
    std::vector<Span> runs;
    const int width = bitmap.Width();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (!inArea(row + size_t(x) * 3)) continue;
            const int left = x;
            while (x + 1 < width && inArea(row + size_t(x + 1) * 3)) ++x;
            runs.push_back({y, left, x + 1, Paint::Fill});
        }
    }
    return runs;
}

}  // namespace

void Surface::FloodFill(int x, int y, Colour c, FloodFillMode mode, FillMatch match) {
    const Bitmap& bitmap = *target_;
    if (!bitmap.Contains(x, y) || brush_.style == BrushStyle::Clear) return;
    const AreaTest inArea(c, mode == FloodFillMode::Surface, std::clamp(match.tolerance, 0, 255));
    if (!inArea(bitmap.ScanLine(y) + size_t(x) * 3)) return;
    Inks inks;
    inks.fill = BrushInk(brush_);
    const std::vector<Span> area =
        match.everywhere ? AreaEverywhere(bitmap, inArea) : AreaAround(bitmap, x, y, inArea);
    target_->MarkDirty(PaintSpans(*target_, area, inks));
}

}  // namespace dotsmith
