// Plasma and FractalSet: pictures drawn from a formula rather than from the
// neighbourhood of each pixel.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/Error.h"
#include "core/Numbers.h"
#include "effects/PaintFX.h"
#include "effects/RowBands.h"
#include "effects/Unaliased.h"

namespace dotsmith {

namespace {

// A pixel's byte triple, blue first, as rows store it.
using PixelBytes = std::array<uint8_t, 3>;

PixelBytes BytesOf(Colour colour) {
    PixelBytes bytes;
    StorePixel(bytes.data(), colour);
    return bytes;
}

// Plasma moves a pixel by one of 256 offsets; one far beyond any picture
// moves it off the picture as surely as the exact one would.
int64_t PlasmaOffset(double offset) {
    constexpr double kFarthest = 0x1p62;
    return RoundHalfEven64(std::fmin(std::fmax(offset, -kFarthest), kFarthest));
}

struct PlasmaOffsets {
    std::array<int64_t, 256> column;
    std::array<int64_t, 256> row;
};

PlasmaOffsets MakePlasmaOffsets(double scale, double turbulence) {
    if (!(turbulence >= 10)) turbulence = 10;
    if (!(scale >= 5)) scale = 5;
    PlasmaOffsets offsets;
    for (int i = 0; i < 256; ++i) {
        offsets.column[size_t(i)] = PlasmaOffset(-scale * std::sin(i / turbulence));
        offsets.row[size_t(i)] = PlasmaOffset(scale * std::cos(i / turbulence));
    }
    return offsets;
}

// How many rounds the point takes to leave the circle of radius 2, less one;
// n when it stays for all n + 1 rounds. Each round tests the squares of the
// round before.
int EscapeCount(double x, double y, double cx, double cy, int n) {
    double xs = 0;
    double ys = 0;
    int64_t k = 0;  // may pass n, which may be the largest int
    while (k <= n && xs + ys < 4) {
        xs = x * x;
        ys = y * y;
        const double nextX = xs - ys + cx;
        y = 2 * x * y + cy;
        x = nextX;
        ++k;
    }
    return int(k - 1);
}

// Index 16, which many iterations can round to, is white like every index
// past the palette's fifteenth.
using FractalBytes = std::array<PixelBytes, 17>;

FractalBytes MakeFractalBytes() {
    FractalBytes bytes;
    for (int i = 0; i < int(bytes.size()); ++i) bytes[size_t(i)] = BytesOf(FractalColour(i));
    return bytes;
}

}  // namespace

Colour FractalColour(int index) {
    static constexpr std::array<Colour, 15> kPalette = {
        RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),     RGB(0, 255, 255), RGB(255, 0, 0),
        RGB(128, 0, 128),   RGB(128, 0, 0),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 255),
        RGB(0, 255, 0),     RGB(128, 128, 0), RGB(255, 0, 255),   RGB(0, 128, 128), RGB(255, 255, 0),
    };
    return index >= 0 && index < int(kPalette.size()) ? kPalette[size_t(index)] : kWhite;
}

void TkryPaintFX::Plasma(const Bitmap& source, const Bitmap& displacement, Bitmap& destination, double scale,
                         double turbulence) const {
    if (displacement.Width() != source.Width() || displacement.Height() != source.Height()) {
        throw Error("Plasma needs a displacement picture of the source's size.");
    }
    UnaliasedSources held;
    const Bitmap& from = held.Of(source, destination);
    const Bitmap& by = held.Of(displacement, destination);
    if (destination.Width() != from.Width() || destination.Height() != from.Height()) {
        destination.SetSize(from.Width(), from.Height());
    }
    const PlasmaOffsets offsets = MakePlasmaOffsets(scale, turbulence);
    const int w = from.Width();
    const int h = from.Height();
    ForEachRowBand(h, int64_t(from.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uint8_t* blue = by.ScanLine(y);
            uint8_t* out = destination.RawScanLine(y);
            for (int x = 0; x < w; ++x) {
                const size_t k = blue[size_t(x) * 3];
                const int64_t xx = x + offsets.column[k];
                const int64_t yy = y + offsets.row[k];
                if (xx < 0 || xx >= w || yy < 0 || yy >= h) continue;
                std::memcpy(out + size_t(x) * 3, from.ScanLine(int(yy)) + size_t(xx) * 3, 3);
            }
        }
    });
    destination.MarkDirty(destination.Bounds());
}

void TkryPaintFX::FractalSet(Bitmap& bitmap, int iterations, double left, double top, double right,
                             double bottom, bool mandelbrot) const {
    bitmap.SetPixelFormat24();
    const FractalBytes palette = MakeFractalBytes();
    const int n = std::max(iterations, 16);
    const double dx = (right - left) / bitmap.Width();
    const double dy = (bottom - top) / bitmap.Height();
    ForEachRowBand(bitmap.Height(), int64_t(bitmap.RowBytes()), [&](int first, int end) {
        for (int py = first; py < end; ++py) {
            uint8_t* out = bitmap.RawScanLine(py);
            const double y = top + py * dy;
            for (int px = 0; px < bitmap.Width(); ++px) {
                const double x = left + px * dx;
                const int k = mandelbrot ? EscapeCount(0, 0, x, y, n) : EscapeCount(x, y, 0, 1, n);
                const int index = k == n ? 0 : RoundHalfEven(k / (n / 16.0));
                std::memcpy(out + size_t(px) * 3, palette[size_t(index)].data(), 3);
            }
        }
    });
    bitmap.MarkDirty(bitmap.Bounds());
}

}  // namespace dotsmith
