/*
 * Fills strokes wider than one pixel, row by row. Each segment is treated as a disc at each end
 * joined by a rectangle. For every row inside the clip, the spans of those three shapes are hulled
 * into one interval of x and added to the coverage as pen. Even widths first move both end points
 * by half a pixel. Path feeds consecutive point pairs to Segment; a lone point becomes a
 * zero-length segment, which leaves just a disc.
 */
#include "surface/WideStroke.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dotsmith {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A closed range of x on one row; empty when lo > hi.
struct Interval {
    double lo = kInfinity;
    double hi = -kInfinity;
    bool Empty() const { return lo > hi; }
};

constexpr Interval kAll{-kInfinity, kInfinity};

// A hull rather than a union is exact here because the disc-rectangle-disc shape is convex, so any
// row cuts it in one interval. Empty sides are skipped so their infinite ends cannot widen the
// result.
Interval Hull(Interval a, Interval b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

Interval Meet(Interval a, Interval b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// The x with lo <= k x + m <= hi.
Interval Slab(double k, double m, double lo, double hi) {
    if (k == 0) return m >= lo && m <= hi ? kAll : Interval{};
    // Dividing by a negative k swaps the two ends, hence the min and max. With k zero the
    // condition no longer depends on x, so either every x qualifies or none does.
    const double a = (lo - m) / k, b = (hi - m) / k;
    return {std::min(a, b), std::max(a, b)};
}

Interval DiscRow(PointF centre, double radius, double y) {
    const double dy = y - centre.y;
    if (std::abs(dy) > radius) return {};
    const double half = std::sqrt(radius * radius - dy * dy);
    return {centre.x - half, centre.x + half};
}

// The part of the rectangle swept by the disc's diameter along a -> b.
Interval BandRow(PointF a, PointF b, double radius, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A zero-length segment has no band; its two discs then coincide and cover it alone.
    if (length2 == 0) return {};
    const double ry = y - a.y;
    const double reach = radius * std::sqrt(length2);
    const Interval along = Slab(dx, ry * dy, 0, length2);     // projection onto a -> b
    const Interval across = Slab(dy, -ry * dx, -reach, reach);  // signed distance times |b - a|
    const Interval band = Meet(along, across);
    return band.Empty() ? band : Interval{a.x + band.lo, a.x + band.hi};
}

}  // namespace

WideStroke::WideStroke(Coverage& coverage, int width)
    : coverage_(coverage), radius_(width / 2.0), shift_(width % 2 == 0 ? 0.5 : 0.0) {}

void WideStroke::Segment(PointF a, PointF b) {
    a = {a.x + shift_, a.y + shift_};
    b = {b.x + shift_, b.y + shift_};
    const Rect& clip = coverage_.Clip();
    const double top = std::max(std::ceil(std::min(a.y, b.y) - radius_), double(clip.top));
    const double bottom = std::min(std::floor(std::max(a.y, b.y) + radius_), double(clip.bottom - 1));
    // Columns beyond the clip are cut before they turn into integers.
    const double left = clip.left - 1.0, right = clip.right + 1.0;
    for (double y = top; y <= bottom; ++y) {
        const Interval row = Hull(Hull(DiscRow(a, radius_, y), DiscRow(b, radius_, y)), BandRow(a, b, radius_, y));
        if (row.Empty()) continue;
        const double x0 = std::clamp(std::ceil(row.lo), left, right);
        const double x1 = std::clamp(std::ceil(row.hi), left, right);
        coverage_.Add(int64_t(y), int64_t(x0), int64_t(x1), Paint::Pen);
    }
}

void WideStroke::Path(std::span<const PointF> points, bool closed) {
    if (points.empty()) return;
    if (points.size() == 1) {
        Segment(points[0], points[0]);
        return;
    }
    for (size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
    if (closed) Segment(points.back(), points.front());
}

}  // namespace dotsmith
