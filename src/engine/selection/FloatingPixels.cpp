/*
 * Moves selected pixels as a floating piece. LiftSelection copies the mask's bounding box and its
 * coverage out of a picture, and WholePicture does the same for all of it with full coverage.
 * PlacePixels resamples the lifted pixels into a box that a FloatPlacement scales, rotates and
 * moves. CompositeOver then blends the result onto a picture by coverage. Each CoveredPixels holds
 * three colour bytes and one coverage byte per pixel over its area, rows top first.
 */
#include "selection/FloatingPixels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dotsmith {

bool FloatPlacement::IsShiftOf(const FloatPlacement& other) const {
    // Compares doubles exactly: true only when size and angle match and the offsets differ by
    // whole pixels.
    const auto whole = [](double d) { return d == std::round(d); };
    return width == other.width && height == other.height && angle == other.angle && whole(left - other.left) &&
           whole(top - other.top);
}

CoveredPixels LiftSelection(const Bitmap& picture, const SelectionMask& mask) {
    CoveredPixels lifted;
    lifted.area = mask.Bounds();
    const Rect& area = lifted.area;
    // An empty mask gives an empty area and no pixels, which PlacePixels returns at once.
    if (area.IsEmpty()) return lifted;
    lifted.pixels = Bitmap::Unfilled(area.Width(), area.Height());
    lifted.coverage.resize(size_t(area.Width()) * size_t(area.Height()));
    for (int y = 0; y < area.Height(); ++y) {
        // Copies area.Width() pixels of colour starting at column area.left, then the matching row
        // of coverage.
        std::copy_n(picture.ScanLine(area.top + y) + size_t(area.left) * 3, lifted.pixels.RowBytes(), lifted.pixels.RawScanLine(y));
        std::copy_n(mask.Row(area.top + y) + area.left, area.Width(), lifted.coverage.begin() + std::ptrdiff_t(y) * area.Width());
    }
    return lifted;
}

CoveredPixels WholePicture(const Bitmap& picture) {
    CoveredPixels whole;
    whole.area = picture.Bounds();
    whole.pixels = picture;
    whole.coverage.assign(size_t(picture.Width()) * size_t(picture.Height()), uint8_t(255));
    return whole;
}

namespace {

// Catmull-Rom weights for a sample at fraction t past the second of four taps.
std::array<float, 4> CubicWeights(float t) {
    const float t2 = t * t, t3 = t2 * t;
    // The four weights sum to one. t = 0 gives 0, 1, 0, 0, and t = 0.5 gives -1/16, 9/16, 9/16,
    // -1/16, whose negative lobes can overshoot a byte.
    return {(-t3 + 2 * t2 - t) / 2, (3 * t3 - 5 * t2 + 2) / 2, (-3 * t3 + 4 * t2 + t) / 2, (t3 - t2) / 2};
}

// Reads the lifted pixels at source coordinates: colour from the nearest
// pixel inside at the edges, coverage as nothing beyond them.
class SourceReader {
public:
    SourceReader(const CoveredPixels& source, Resampling resampling) : source_(source), resampling_(resampling) {}

    // Channels 0..2 colour, 3 coverage, sampled at (u, v).
    std::array<float, 4> Sample(double u, double v) const {
        if (resampling_ == Resampling::Nearest) {
            // Source pixel i spans [i, i + 1), so the floor picks the pixel that contains the
            // point.
            return Taps(int(std::floor(u)), int(std::floor(v)), std::array<float, 1>{1}, std::array<float, 1>{1});
        }
        // Pixel centres lie at i + 0.5: u = 3.75 gives x = 3 and tx = 0.25, weighting pixel 3 by
        // 0.75 and pixel 4 by 0.25.
        const double fu = u - 0.5, fv = v - 0.5;
        const int x = int(std::floor(fu)), y = int(std::floor(fv));
        const float tx = float(fu - x), ty = float(fv - y);
        if (resampling_ == Resampling::Bilinear) return Taps(x, y, std::array<float, 2>{1 - tx, tx}, std::array<float, 2>{1 - ty, ty});
        // The cubic reads one pixel before and two after.
        return Taps(x - 1, y - 1, CubicWeights(tx), CubicWeights(ty));
    }

private:
    // The taps from (firstX, firstY) weighted by wx (columns) and wy (rows);
    // taps wholly inside skip the edge rules.
    template <size_t N>
    std::array<float, 4> Taps(int firstX, int firstY, const std::array<float, N>& wx, const std::array<float, N>& wy) const {
        const int width = source_.area.Width(), height = source_.area.Height();
        const bool inside = firstX >= 0 && firstY >= 0 && firstX + int(N) <= width && firstY + int(N) <= height;
        std::array<float, 4> sum{};
        for (size_t j = 0; j < N; ++j) {
            const int y = firstY + int(j);
            // Beyond the edge, colour repeats the nearest edge pixel so that the border does not
            // darken, while coverage counts only the taps that exist, so the edge fades out.
            const int clampedY = inside ? y : std::clamp(y, 0, height - 1);
            const uint8_t* row = source_.pixels.ScanLine(clampedY);
            for (size_t i = 0; i < N; ++i) {
                const int x = firstX + int(i);
                const float w = wx[i] * wy[j];
                const uint8_t* pixel = row + size_t(inside ? x : std::clamp(x, 0, width - 1)) * 3;
                for (int c = 0; c < 3; ++c) sum[size_t(c)] += w * pixel[c];
                if (inside || (x >= 0 && y >= 0 && x < width && y < height)) sum[3] += w * source_.CoverageAt(x, y);
            }
        }
        return sum;
    }

    const CoveredPixels& source_;
    Resampling resampling_;
};

// Rounds and clamps, since cubic weights can push a value below 0 or above 255.
uint8_t ToByte(float v) { return uint8_t(std::clamp(std::lround(v), 0l, 255l)); }

}  // namespace

CoveredPixels PlacePixels(const CoveredPixels& lifted, const FloatPlacement& placement, Resampling resampling) {
    CoveredPixels placed;
    const int sourceWidth = lifted.area.Width();
    const int sourceHeight = lifted.area.Height();
    // No source pixels, or a box of zero size, gives an empty result.
    if (sourceWidth <= 0 || sourceHeight <= 0 || placement.width == 0 || placement.height == 0) return placed;
    // The placed box's corners, for the area it touches.
    const double cosA = std::cos(placement.angle), sinA = std::sin(placement.angle);
    const double cx = placement.CentreX(), cy = placement.CentreY();
    double minX = cx, maxX = cx, minY = cy, maxY = cy;
    for (const double sx : {-0.5, 0.5}) {
        for (const double sy : {-0.5, 0.5}) {
            const double dx = sx * placement.width, dy = sy * placement.height;
            const double x = cx + dx * cosA - dy * sinA, y = cy + dx * sinA + dy * cosA;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    // Snapped so that a box on whole pixels covers exactly those pixels.
    const auto snap = [](double v) { return std::abs(v - std::round(v)) < 1e-9 ? std::round(v) : v; };
    // Without snapping, a corner at 10.0000000001 would ceil to 11 and add a column of nothing.
    placed.area = {int(std::floor(snap(minX))), int(std::floor(snap(minY))), int(std::ceil(snap(maxX))), int(std::ceil(snap(maxY)))};
    const int width = placed.area.Width(), height = placed.area.Height();
    placed.pixels = Bitmap::Unfilled(width, height);
    placed.coverage.assign(size_t(width) * size_t(height), 0);
    // Source pixels per placed pixel: a source 100 wide placed 200 wide steps half a source pixel
    // per placed pixel.
    const double scaleX = sourceWidth / placement.width, scaleY = sourceHeight / placement.height;
    const SourceReader reader(lifted, resampling);
    // Each pixel's centre, turned back and unstretched into source
    // coordinates: (u, v) moves by (du, dv) from one pixel of a row to the next.
    const double du = cosA * scaleX, dv = -sinA * scaleY;
    for (int y = 0; y < height; ++y) {
        // The centre of row y's first pixel, relative to the box's centre.
        const double px = placed.area.left + 0.5 - cx, py = placed.area.top + y + 0.5 - cy;
        // Rotating by minus the angle and scaling maps that offset into the source, whose centre
        // is (sourceWidth / 2, sourceHeight / 2).
        const double rowU = (px * cosA + py * sinA) * scaleX + sourceWidth / 2.0;
        const double rowV = (-px * sinA + py * cosA) * scaleY + sourceHeight / 2.0;
        uint8_t* row = placed.pixels.RawScanLine(y);
        uint8_t* coverage = placed.coverage.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const std::array<float, 4> sample = reader.Sample(rowU + x * du, rowV + x * dv);
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = ToByte(sample[size_t(c)]);
            // Pixels that the source does not reach keep the zero coverage of their taps, so the
            // corners of a turned box stay transparent.
            coverage[x] = ToByte(sample[3]);
        }
    }
    return placed;
}

void CompositeOver(Bitmap& picture, const CoveredPixels& placed) {
    // Only the part of the placed area that lies inside the picture is touched; if the two do not
    // meet, nothing is.
    const Rect area = Intersection(placed.area, picture.Bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        // sy and sx convert picture coordinates into the placed pixels' own.
        const int sy = y - placed.area.top;
        const uint8_t* source = placed.pixels.ScanLine(sy);
        uint8_t* row = picture.ScanLine(y);
        for (int x = area.left; x < area.right; ++x) {
            const int sx = x - placed.area.left;
            const uint8_t coverage = placed.CoverageAt(sx, sy);
            for (int c = 0; c < 3; ++c) {
                uint8_t& target = row[size_t(x) * 3 + size_t(c)];
                target = BlendChannel(target, source[size_t(sx) * 3 + size_t(c)], coverage);
            }
        }
    }
}

bool ParseResampling(std::string_view name, Resampling& out) {
    // Names must match exactly, in lower case; out is left as it was when none does.
    if (name == "nearest") out = Resampling::Nearest;
    else if (name == "bilinear") out = Resampling::Bilinear;
    else if (name == "bicubic") out = Resampling::Bicubic;
    else return false;
    return true;
}

}  // namespace dotsmith
