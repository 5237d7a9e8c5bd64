/*
 * Turns cubic Bézier chains and ellipse arcs into polylines whose points stay within a quarter
 * pixel of the curve, and snaps polylines to pixels. Both flatteners take uniform parameter steps,
 * counted from a bound on how far a chord strays and clamped to between 1 and 2^16, so a big curve
 * costs about the square root of its size.
 */
#include "surface/Curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr double kTolerance = 0.25;
constexpr int kMaxSteps = 1 << 16;

// Rounds up so the bound still holds: 6.51 gives 7, and zero or negative gives one step.
int StepsFor(double steps) { return int(std::clamp(std::ceil(steps), 1.0, double(kMaxSteps))); }

PointF BezierPoint(const Point* p, double t) {
    const double s = 1 - t;
    const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    return {w0 * p[0].x + w1 * p[1].x + w2 * p[2].x + w3 * p[3].x,
            w0 * p[0].y + w1 * p[1].y + w2 * p[2].y + w3 * p[3].y};
}

// Uniform steps stay within the tolerance when their count is at least
// sqrt(3/4 * M / tolerance), M the larger second difference of the control points.
int BezierSteps(const Point* p) {
    const auto secondDifference = [](Point a, Point b, Point c) {
        return std::hypot(double(a.x) - 2.0 * b.x + c.x, double(a.y) - 2.0 * b.y + c.y);
    };
    const double m = std::max(secondDifference(p[0], p[1], p[2]), secondDifference(p[1], p[2], p[3]));
    // Example: controls (0,0), (10,0), (10,10), (0,10) give second differences of length 14.14
    // each, so sqrt(0.75 * 14.14 / 0.25) = 6.51, that is 7 steps.
    return StepsFor(std::sqrt(0.75 * m / kTolerance));
}

}  // namespace

std::vector<PointF> FlattenBeziers(std::span<const Point> points) {
    std::vector<PointF> out;
    if (points.size() < 4) return out;
    out.push_back({double(points[0].x), double(points[0].y)});
    for (size_t i = 0; i + 3 < points.size(); i += 3) {
        const Point* p = &points[i];
        const int steps = BezierSteps(p);
        // k starts at 1 because the point at t = 0 is already there, as the first point or the
        // previous segment's end, which this segment shares.
        for (int k = 1; k <= steps; ++k) out.push_back(BezierPoint(p, double(k) / steps));
    }
    return out;
}

void AppendEllipseArc(std::vector<PointF>& out, PointF centre, double a, double b, double t0, double t1) {
    // A chord of angle step on a circle of radius r strays r (1 - cos(step / 2)).
    const double r = std::max(a, b);
    // Solves r (1 - cos(step / 2)) = tolerance: r = 100 gives a step of 0.141, 45 steps to a full
    // turn. Radii up to an eighth of a pixel take one step per turn, keeping acos's argument
    // within [-1, 1].
    const double step = r > kTolerance / 2 ? 2 * std::acos(1 - kTolerance / r) : 2 * std::numbers::pi;
    const int steps = StepsFor((t1 - t0) / step);
    for (int k = 0; k <= steps; ++k) {
        const double t = k == steps ? t1 : t0 + (t1 - t0) * k / steps;
        const PointF p{centre.x + a * std::cos(t), centre.y - b * std::sin(t)};
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    }
}

std::vector<Point> NearestPixels(std::span<const PointF> points) {
    std::vector<Point> out;
    for (const PointF& p : points) {
        const Point q{RoundHalfEven(p.x), RoundHalfEven(p.y)};
        if (out.empty() || !(out.back() == q)) out.push_back(q);
    }
    return out;
}

}  // namespace dotsmith
