// Triangles, Texturize, Map and Blend: pictures rebuilt from the picture's own
// pixels, repeated, lifted or mixed with a second picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/Error.h"
#include "core/Numbers.h"
#include "effects/PaintFX.h"
#include "effects/RowBands.h"
#include "effects/Unaliased.h"
#include "surface/Surface.h"

namespace dotsmith {

namespace {

// Triangles' two run lengths on row y for an odd size a; both rise and fall
// from row to row in triangle waves.
struct TriangleRuns {
    int restart;  // the running colour restarts where x mod restart = 0 ...
    int catchUp;  // ... and where x mod catchUp = 1
};

TriangleRuns TriangleRunsOf(int y, int a) {
    const int half = a / 2;
    int t = y % (a - 1);
    if (t > half) t = 2 * half - t;
    if (t == 0) t = a;
    return {t, std::abs(half - y % a) + half};
}

void TriangleRow(uint8_t* row, int width, TriangleRuns runs) {
    uint8_t running[3];
    std::memcpy(running, row, 3);
    for (int x = 0; x < width; ++x) {
        uint8_t* pixel = row + size_t(x) * 3;
        if (x % runs.restart == 0 || x % runs.catchUp == 1) std::memcpy(running, pixel, 3);
        std::memcpy(pixel, running, 3);
    }
}

// Draws a c x c shrunken copy of the picture over it at every multiple of
// step along both axes, later tiles over earlier ones. Since step <= c, the
// tile that shows last at (x, y) is the one that starts at the multiples of
// step just before it, so the picture becomes tile (x mod step, y mod step).
void Texturize(Bitmap& bitmap, int tileSize, bool overlapping) {
    bitmap.SetPixelFormat24();
    const int c = std::min({tileSize, bitmap.Width() / 2, bitmap.Height() / 2});
    if (c < 1) return;
    const int step = overlapping ? RoundHalfEven(2.0 * c / 3) : c;
    Bitmap tile(c, c);
    Surface(tile).StretchDraw(Rect{0, 0, c, c}, bitmap);

    std::vector<uint8_t> tiledRow(bitmap.RowBytes());
    for (int tileRow = 0; tileRow < std::min(step, bitmap.Height()); ++tileRow) {
        const uint8_t* in = std::as_const(tile).ScanLine(tileRow);
        for (int x = 0; x < bitmap.Width(); ++x) std::memcpy(&tiledRow[size_t(x) * 3], in + size_t(x % step) * 3, 3);
        for (int y = tileRow; y < bitmap.Height(); y += step) {
            std::memcpy(bitmap.RawScanLine(y), tiledRow.data(), tiledRow.size());
        }
    }
    bitmap.MarkDirty(bitmap.Bounds());
}

// How far Map lifts a pixel whose three channels add up to sum.
std::array<int, 766> MapLifts(int height) {
    std::array<int, 766> lifts{};
    for (int sum = 0; sum < int(lifts.size()); ++sum) {
        lifts[size_t(sum)] = RoundHalfEven(double(sum) / 3 / 255 * height);
    }
    return lifts;
}

// Every first byte f with every second byte s: round((1 - m) f + m s).
using MixTable = std::vector<uint8_t>;

MixTable MakeMixTable(double mix) {
    MixTable table(256 * 256);
    for (int f = 0; f < 256; ++f) {
        for (int s = 0; s < 256; ++s) {
            table[size_t(f * 256 + s)] = ClampByte(RoundHalfEven((1 - mix) * f + mix * s));
        }
    }
    return table;
}

}  // namespace

void TkryPaintFX::Triangles(Bitmap& bitmap, int size) const {
    bitmap.SetPixelFormat24();
    const int a = 2 * (std::max(size, 5) / 2) + 1;
    ForEachRowBand(bitmap.Height(), int64_t(bitmap.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) TriangleRow(bitmap.RawScanLine(y), bitmap.Width(), TriangleRunsOf(y, a));
    });
    bitmap.MarkDirty(bitmap.Bounds());
}

void TkryPaintFX::TexturizeTile(Bitmap& bitmap, int tileSize) const { Texturize(bitmap, tileSize, false); }

void TkryPaintFX::TexturizeOverlap(Bitmap& bitmap, int tileSize) const { Texturize(bitmap, tileSize, true); }

void TkryPaintFX::Map(Bitmap& bitmap, int height) const {
    bitmap.SetPixelFormat24();
    const Bitmap original = bitmap;
    const std::array<int, 766> lifts = MapLifts(height);
    const int h = bitmap.Height();
    // A pixel moves only within its column, so columns are independent; down
    // each column later pixels land over earlier ones.
    ForEachRowBand(bitmap.Width(), int64_t(h) * 3, [&](int firstColumn, int endColumn) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* in = original.ScanLine(y);
            for (int x = firstColumn; x < endColumn; ++x) {
                const uint8_t* q = in + size_t(x) * 3;
                const int64_t target = int64_t(y) - lifts[size_t(q[0] + q[1] + q[2])];
                if (target >= 0 && target < h) std::memcpy(bitmap.RawScanLine(int(target)) + size_t(x) * 3, q, 3);
            }
        }
    });
    bitmap.MarkDirty(bitmap.Bounds());
}

void TkryPaintFX::Blend(const Bitmap& first, const Bitmap& second, Bitmap& destination, double mix) const {
    if (second.Width() < first.Width() || second.Height() < first.Height()) {
        throw Error("Blend needs a second picture at least as large as the first.");
    }
    UnaliasedSources held;
    const Bitmap& one = held.Of(first, destination);
    const Bitmap& two = held.Of(second, destination);
    destination.SetPixelFormat24();
    if (destination.Width() != one.Width() || destination.Height() != one.Height()) {
        destination.SetSize(one.Width(), one.Height());
    }
    const MixTable table = MakeMixTable(mix);
    ForEachRowBand(one.Height(), int64_t(one.RowBytes()), [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const uint8_t* a = one.ScanLine(y);
            const uint8_t* b = two.ScanLine(y);
            uint8_t* out = destination.RawScanLine(y);
            for (size_t i = 0; i < one.RowBytes(); ++i) out[i] = table[size_t(a[i]) * 256 + b[i]];
        }
    });
    destination.MarkDirty(destination.Bounds());
}

}  // namespace dotsmith
