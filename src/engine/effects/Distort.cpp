// Twist, Fisheye and Rotate: every destination pixel looks up the source
// point it shows. They fill whatever destination they are given, of any size,
// so the lens brushes run them on a square cut from the painting.
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/Error.h"
#include "core/Numbers.h"
#include "effects/PaintFX.h"
#include "effects/RowBands.h"
#include "effects/Sampling.h"
#include "effects/Unaliased.h"
#include "effects/VectorClones.h"

namespace dotsmith {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct SamplePoint {
    float x;
    float y;
};

// Beyond this a float coordinate has no fraction left, and wrapping needs
// only that it fit in 64 bits.
constexpr float kFarthestCoordinate = 0x1p62f;

int64_t TruncatedCoordinate(float f) {
    return int64_t(std::fmax(std::fmin(f, kFarthestCoordinate), -kFarthestCoordinate));
}

// A truncated coordinate wrapped into 0..size-1. A negative one counts back
// from the far edge one further than a plain remainder would.
int WrappedCell(int64_t t, int size) {
    if (t < 0) return size - int((-t) % size) - 1;
    if (t > size - 1) return int(t % size);
    return int(t);
}

// Cell t or the one after it; past the last cell that is cell 0.
int CellOrNext(int t, int step, int size) { return t + step < size ? t + step : size - t - step; }

// The two weights along one axis for a coordinate and its truncation.
void AxisWeights(float f, int64_t truncated, float (&weights)[2]) {
    const float d = f - float(truncated);
    weights[0] = f >= 0 ? 1 - d : -d;
    weights[1] = f >= 0 ? d : 1 + d;
}

// Fills every destination pixel from the source point mapping(x, y) gives.
// Each pixel depends on the source alone, so rows may run on any thread.
template <typename Mapping>
void SampleEveryPixel(const Bitmap& source, Bitmap& destination, Mapping mapping) {
    if (source.IsEmpty()) return;
    ForEachRowBand(destination.Height(), int64_t(destination.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* out = destination.RawScanLine(y);
            for (int x = 0; x < destination.Width(); ++x) {
                const SamplePoint point = mapping(x, y);
                SampleWrapped(source, point.x, point.y, out + size_t(x) * 3);
            }
        }
    });
    destination.MarkDirty(destination.Bounds());
}

// One channel of Rotate's blend between the four pixels around (ix, iy);
// fx and fy lie between -0.5 and 0.5.
uint8_t RotatedChannel(int p00, int p10, int p01, int p11, double fx, double fy) {
    const double top = p00 + fx * (p10 - p00);
    const double bottom = p01 + fx * (p11 - p01);
    return ClampByte(RoundHalfEven(top + fy * (bottom - top)));
}

struct Turn {
    double sine;
    double cosine;
    int64_t centreX;
    int64_t centreY;
    int shiftX;  // half the difference of the two pictures' sizes
    int shiftY;
};

// One destination row of Rotate: each pixel whose source point lies in the
// source blends the four source pixels around it; the others stay.
DOTSMITH_VECTOR_CLONES
void RotateRow(const Bitmap& source, uint8_t* out, int width, int64_t y, const Turn& turn) {
    const int w = source.Width();
    const int h = source.Height();
    const double ty = double(2 * (y - turn.centreY) + 1);
    for (int x = 0; x < width; ++x) {
        const double tx = double(2 * (x - turn.centreX) + 1);
        const double xs = (tx * turn.cosine - ty * turn.sine - 1) / 2 + double(turn.centreX) - turn.shiftX;
        const double ys = (tx * turn.sine + ty * turn.cosine - 1) / 2 + double(turn.centreY) - turn.shiftY;
        const double roundedX = std::nearbyint(xs);
        const double roundedY = std::nearbyint(ys);
        if (!(roundedX >= 0 && roundedX < w && roundedY >= 0 && roundedY < h)) continue;
        const int ix = int(roundedX);
        const int iy = int(roundedY);
        const int ix2 = ClampRange(ix + 1, 0, w - 1);
        const int iy2 = ClampRange(iy + 1, 0, h - 1);
        const uint8_t* upper = source.ScanLine(iy);
        const uint8_t* lower = source.ScanLine(iy2);
        for (int c = 0; c < 3; ++c) {
            out[size_t(x) * 3 + size_t(c)] =
                RotatedChannel(upper[ix * 3 + c], upper[ix2 * 3 + c], lower[ix * 3 + c], lower[ix2 * 3 + c],
                               xs - roundedX, ys - roundedY);
        }
    }
}

}  // namespace

float PolarAngle(float dx, float dy) {
    if (dx == 0) return dy > 0 ? kPi / 2 : -kPi / 2;
    const float angle = std::atan(dy / dx);
    return dx < 0 ? angle + kPi : angle;
}

void SampleWrapped(const Bitmap& source, float fx, float fy, uint8_t* pixel) {
    if (!std::isfinite(fx) || !std::isfinite(fy)) fx = fy = 0;
    const int w = source.Width();
    const int h = source.Height();
    const int64_t tx = TruncatedCoordinate(fx);
    const int64_t ty = TruncatedCoordinate(fy);
    float wx[2];
    float wy[2];
    AxisWeights(fx, tx, wx);
    AxisWeights(fy, ty, wy);
    const int column = WrappedCell(tx, w);
    const int row = WrappedCell(ty, h);
    float sums[3] = {0, 0, 0};
    for (int i = 0; i < 2; ++i) {
        const size_t at = size_t(CellOrNext(column, i, w)) * 3;
        for (int j = 0; j < 2; ++j) {
            const uint8_t* p = source.ScanLine(CellOrNext(row, j, h)) + at;
            const float weight = wx[i] * wy[j];
            for (int c = 0; c < 3; ++c) sums[c] += weight * p[c];
        }
    }
    for (int c = 0; c < 3; ++c) pixel[c] = ClampByte(int(std::nearbyint(sums[c])));
}

void TkryPaintFX::Twist(const Bitmap& source, Bitmap& destination, int amount) const {
    if (amount == 0) throw Error("Twist needs an amount other than 0.");
    UnaliasedSources held;
    const Bitmap& from = held.Of(source, destination);
    const float cx = float(from.Width() - 1) / 2;
    const float cy = float(from.Height() - 1) / 2;
    SampleEveryPixel(from, destination, [=](int x, int y) {
        const float dx = float(x) - cx;
        const float dy = float(y) - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r == 0) return SamplePoint{cx, cy};
        const float a = PolarAngle(dx, dy) - r / float(amount) + kPi / 2;
        return SamplePoint{cx + r * std::cos(a), cy + r * std::sin(a)};
    });
}

void TkryPaintFX::Fisheye(const Bitmap& source, Bitmap& destination, float amount) const {
    UnaliasedSources held;
    const Bitmap& from = held.Of(source, destination);
    const float xm = float(from.Width()) / 2;
    const float ym = float(from.Height()) / 2;
    const float radius = amount * float(destination.Width());
    SampleEveryPixel(from, destination, [=](int x, int y) {
        const float dx = float(x) - xm;
        const float dy = float(y) - ym;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r == 0) return SamplePoint{xm, ym};
        const float rim = 1 - r / radius;
        // Exactly on the rim the lens bends to infinity; the pixel shows itself.
        if (rim == 0) return SamplePoint{float(x), float(y)};
        const float q = (1 / rim - 1) * radius / 2;
        return SamplePoint{xm + dx * q / r, ym + dy * q / r};
    });
}

void TkryPaintFX::Rotate(const Bitmap& source, Bitmap& destination, int centreX, int centreY,
                         double angle) const {
    UnaliasedSources held;
    const Bitmap& from = held.Of(source, destination);
    const double e = -angle * std::numbers::pi / 180;
    const Turn turn{std::sin(e), std::cos(e), centreX, centreY, (destination.Width() - from.Width()) / 2,
                    (destination.Height() - from.Height()) / 2};
    ForEachRowBand(destination.Height(), int64_t(destination.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) RotateRow(from, destination.RawScanLine(y), destination.Width(), y, turn);
    });
    destination.MarkDirty(destination.Bounds());
}

}  // namespace dotsmith
