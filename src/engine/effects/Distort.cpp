// Twist, Fisheye and Rotate: every destination pixel looks up the source
// point it shows. They fill whatever destination they are given, of any size,
// so the lens brushes run them on a square cut from the painting.
#include <cmath>
#include <numbers>
#include <optional>

#include "core/Error.h"
#include "core/Numbers.h"
#include "effects/PaintFX.h"
#include "effects/Rings.h"
#include "effects/RowBands.h"
#include "effects/Sampling.h"
#include "effects/Unaliased.h"

namespace dotsmith {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The nearest whole number, ties to even, as nearbyint gives it, without a
// library call: after adding 1.5 * 2^52 no fraction is left, so the sum is
// rounded in the default mode. Exact for |v| < 2^51; beyond, it stays as far out.
double RoundedNearby(double v) { return (v + 0x1.8p52) - 0x1.8p52; }

struct SamplePoint {
    float x;
    float y;
};

// Beyond this a float coordinate has no fraction left, and wrapping needs
// only that it fit in 64 bits.
constexpr float kFarthestCoordinate = 0x1p62f;

int64_t TruncatedCoordinate(float f) {
    if (std::fabs(f) < kFarthestCoordinate) return int64_t(f);
    return f > 0 ? int64_t(kFarthestCoordinate) : -int64_t(kFarthestCoordinate);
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

// The top-left pixel of the four a point blends, and the point's truncation.
struct SampleCell {
    int64_t truncatedX;
    int64_t truncatedY;
    int column;
    int row;
};

SampleCell CellOf(const Bitmap& source, float fx, float fy) {
    const int64_t tx = TruncatedCoordinate(fx);
    const int64_t ty = TruncatedCoordinate(fy);
    return {tx, ty, WrappedCell(tx, source.Width()), WrappedCell(ty, source.Height())};
}

// The two weights along one axis for a coordinate and its truncation.
void AxisWeights(float f, int64_t truncated, float (&weights)[2]) {
    const float d = f - float(truncated);
    weights[0] = f >= 0 ? 1 - d : -d;
    weights[1] = f >= 0 ? d : 1 + d;
}

// SampleWrapped, here where Twist and Fisheye can have it inlined.
void BlendFour(const Bitmap& source, float fx, float fy, uint8_t* pixel) {
    if (!std::isfinite(fx) || !std::isfinite(fy)) fx = fy = 0;
    const int w = source.Width();
    const int h = source.Height();
    const SampleCell cell = CellOf(source, fx, fy);
    float wx[2];
    float wy[2];
    AxisWeights(fx, cell.truncatedX, wx);
    AxisWeights(fy, cell.truncatedY, wy);
    float sums[3] = {0, 0, 0};
    for (int i = 0; i < 2; ++i) {
        const size_t at = size_t(CellOrNext(cell.column, i, w)) * 3;
        for (int j = 0; j < 2; ++j) {
            const uint8_t* p = source.ScanLine(CellOrNext(cell.row, j, h)) + at;
            const float weight = wx[i] * wy[j];
            for (int c = 0; c < 3; ++c) sums[c] += weight * p[c];
        }
    }
    for (int c = 0; c < 3; ++c) pixel[c] = ClampByte(int(RoundedNearby(sums[c])));
}

// Calls fill(x, y) for every destination pixel; each pixel depends on the
// source alone, so rows may run on any thread.
template <typename Fill>
void FillEveryPixel(Bitmap& destination, Fill fill) {
    ForEachRowBand(destination.Height(), int64_t(destination.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < destination.Width(); ++x) fill(x, y);
        }
    });
    destination.MarkDirty(destination.Bounds());
}

// One channel of Rotate's blend between the four pixels around (ix, iy);
// fx and fy lie between -0.5 and 0.5.
uint8_t RotatedChannel(int p00, int p10, int p01, int p11, double fx, double fy) {
    const double top = p00 + fx * (p10 - p00);
    const double bottom = p01 + fx * (p11 - p01);
    return ClampByte(int(RoundedNearby(top + fy * (bottom - top))));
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
void RotateRow(const Bitmap& source, uint8_t* out, int width, int64_t y, const Turn& turn) {
    const int w = source.Width();
    const int h = source.Height();
    const double ty = double(2 * (y - turn.centreY) + 1);
    for (int x = 0; x < width; ++x) {
        const double tx = double(2 * (x - turn.centreX) + 1);
        const double xs = (tx * turn.cosine - ty * turn.sine - 1) / 2 + double(turn.centreX) - turn.shiftX;
        const double ys = (tx * turn.sine + ty * turn.cosine - 1) / 2 + double(turn.centreY) - turn.shiftY;
        const double roundedX = RoundedNearby(xs);
        const double roundedY = RoundedNearby(ys);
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

// PolarAngle of (dx, dy) and of its mirror images across the vertical
// axis, the horizontal one and both, for dx and dy at most 0 and not both 0.
// The arc tangent is odd and the quotient keeps its magnitude, so these are
// the very values PolarAngle gives for each.
struct QuarterAngles {
    float here;
    float acrossX;
    float acrossY;
    float acrossBoth;
};

QuarterAngles AnglesOfMirrors(float dx, float dy) {
    if (dx == 0) return {-kPi / 2, -kPi / 2, kPi / 2, kPi / 2};
    const float t = std::atan(dy / dx);
    return {t + kPi, -t, -t + kPi, t};
}

}  // namespace

float PolarAngle(float dx, float dy) {
    if (dx == 0) return dy > 0 ? kPi / 2 : -kPi / 2;
    const float angle = std::atan(dy / dx);
    return dx < 0 ? angle + kPi : angle;
}

void SampleWrapped(const Bitmap& source, float fx, float fy, uint8_t* pixel) {
    BlendFour(source, fx, fy, pixel);
}

void TkryPaintFX::Twist(const Bitmap& source, Bitmap& destination, int amount) const {
    if (amount == 0) throw Error("Twist needs an amount other than 0.");
    UnaliasedSources held;
    const Bitmap& from = held.Of(source, destination);
    if (from.IsEmpty()) return;
    const int w = from.Width(), h = from.Height();
    const float cx = float(w - 1) / 2;
    const float cy = float(h - 1) / 2;
    const auto twistPixel = [&](int x, int y, float r, float angle) {
        const float a = angle - r / float(amount) + kPi / 2;
        float sine, cosine;
        ::sincosf(a, &sine, &cosine);
        BlendFour(from, cx + r * cosine, cy + r * sine, destination.RawScanLine(y) + size_t(x) * 3);
    };
    // A pixel of the top-left quarter and its mirror images share their
    // distance from the centre, and their angles differ only in sign and by a
    // half turn: one square root and one arc tangent serve all four.
    const auto twistMirrors = [&](int x, int y) {
        const float dx = float(x) - cx;  // at most 0
        const float dy = float(y) - cy;  // at most 0
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r == 0) return BlendFour(from, cx, cy, destination.RawScanLine(y) + size_t(x) * 3);
        const QuarterAngles angles = AnglesOfMirrors(dx, dy);
        const int mirrorX = w - 1 - x, mirrorY = h - 1 - y;
        twistPixel(x, y, r, angles.here);
        if (mirrorX != x) twistPixel(mirrorX, y, r, angles.acrossX);
        if (mirrorY == y) return;
        twistPixel(x, mirrorY, r, angles.acrossY);
        if (mirrorX != x) twistPixel(mirrorX, mirrorY, r, angles.acrossBoth);
    };
    if (destination.Width() != w || destination.Height() != h) {
        // The brushes twist a square into one of another size: mirrored about
        // the source's centre, a destination pixel may fall outside it.
        FillEveryPixel(destination, [&](int x, int y) {
            const float dx = float(x) - cx;
            const float dy = float(y) - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r == 0) return BlendFour(from, cx, cy, destination.RawScanLine(y) + size_t(x) * 3);
            twistPixel(x, y, r, PolarAngle(dx, dy));
        });
        return;
    }
    const Rings rings(destination.Width(), destination.Height());
    // Each ring is its own set of pixels, so rings may run on any thread.
    ForEachRowBand(rings.Count(), int64_t(destination.RowBytes()), [&](int first, int end) {
        for (int place = first; place < end; ++place) rings.ForEachQuarterPixel(rings.RingAt(place), twistMirrors);
    });
    destination.MarkDirty(destination.Bounds());
}

void TkryPaintFX::Fisheye(const Bitmap& source, Bitmap& destination, float amount) const {
    UnaliasedSources held;
    const Bitmap& from = held.Of(source, destination);
    const float xm = float(from.Width()) / 2;
    const float ym = float(from.Height()) / 2;
    const float radius = amount * float(destination.Width());
    // How far from the centre the pixel at (dx, dy) from it looks, or nothing
    // when it lies on the centre or the rim.
    const auto bent = [=](float dx, float dy) -> std::optional<SamplePoint> {
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r == 0) return SamplePoint{0, 0};
        const float rim = 1 - r / radius;
        if (rim == 0) return std::nullopt;
        const float q = (1 / rim - 1) * radius / 2;
        return SamplePoint{dx * q / r, dy * q / r};
    };
    // Exactly on the rim the lens bends to infinity; the pixel shows itself.
    const auto sample = [&](int x, int y, std::optional<SamplePoint> offset) {
        const SamplePoint at = offset ? SamplePoint{xm + offset->x, ym + offset->y} : SamplePoint{float(x), float(y)};
        BlendFour(from, at.x, at.y, destination.RawScanLine(y) + size_t(x) * 3);
    };
    if (from.IsEmpty()) return;
    if (destination.Width() != from.Width() || destination.Height() != from.Height()) {
        FillEveryPixel(destination, [&](int x, int y) { sample(x, y, bent(float(x) - xm, float(y) - ym)); });
        return;
    }
    // On a destination of the source's size, the pixels mirrored about the
    // centre are bent alike, up to the signs: one square root and three
    // divisions serve all four.
    const int w = from.Width(), h = from.Height();
    ForEachRowBand(h / 2 + 1, int64_t(destination.RowBytes()) * 2, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const int mirrorY = h - y;
            const bool rowPaired = mirrorY < h && mirrorY != y;
            for (int x = 0; x <= w / 2; ++x) {
                const std::optional<SamplePoint> offset = bent(float(x) - xm, float(y) - ym);
                const auto across = [&](bool flipX, bool flipY) -> std::optional<SamplePoint> {
                    if (!offset) return std::nullopt;
                    return SamplePoint{flipX ? -offset->x : offset->x, flipY ? -offset->y : offset->y};
                };
                const int mirrorX = w - x;
                const bool columnPaired = mirrorX < w && mirrorX != x;
                sample(x, y, offset);
                if (columnPaired) sample(mirrorX, y, across(true, false));
                if (!rowPaired) continue;
                sample(x, mirrorY, across(false, true));
                if (columnPaired) sample(mirrorX, mirrorY, across(true, true));
            }
        }
    });
    destination.MarkDirty(destination.Bounds());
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
