#include "surface/ThinLine.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace dotsmith {

namespace {

constexpr DashPattern kDash(std::array{18, 6});
constexpr DashPattern kDot(std::array{3, 3});
constexpr DashPattern kDashDot(std::array{9, 6, 3, 6});
constexpr DashPattern kDashDotDot(std::array{9, 3, 3, 3, 3, 3});

__extension__ typedef __int128 Int128;

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

struct StepRange {
    int64_t first;
    int64_t last;  // inclusive
};

// The offsets k (k >= 0, coordinate start + sign * k) that land in [lo, hi).
StepRange OffsetsInside(int64_t start, int sign, int64_t lo, int64_t hi) {
    if (sign > 0) return {lo - start, hi - 1 - start};
    return {start - (hi - 1), start - lo};
}

// A digital segment: one pixel per step along the major axis; on the minor
// axis step i lies floor((2 i minor + major) / (2 major)) pixels from the
// start, the nearest pixel with halves rounded forward.
struct DigitalSegment {
    int64_t major;  // |extent| along the major axis, > 0
    int64_t minor;  // |extent| along the minor axis, <= major

    // The first step whose minor offset is at least k.
    int64_t FirstStepReaching(int64_t k) const {
        if (k <= 0) return 0;
        if (minor == 0) return kNever;
        const Int128 num = Int128(2 * k - 1) * major;
        const Int128 den = 2 * Int128(minor);
        return int64_t(std::min<Int128>((num + den - 1) / den, kNever));
    }
};

}  // namespace

const DashPattern* DashPattern::For(PenStyle style) {
    switch (style) {
        case PenStyle::Dash: return &kDash;
        case PenStyle::Dot: return &kDot;
        case PenStyle::DashDot: return &kDashDot;
        case PenStyle::DashDotDot: return &kDashDotDot;
        case PenStyle::Solid:
        case PenStyle::Clear:
        case PenStyle::InsideFrame: break;
    }
    return nullptr;
}

bool DashPattern::On(int64_t index) const {
    int64_t i = index % period_;
    if (i < 0) i += period_;
    return on_[size_t(i)];
}

void ThinPath::Segment(Point a, Point b) {
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const DigitalSegment line{std::max(std::abs(dx), std::abs(dy)), std::min(std::abs(dx), std::abs(dy))};
    if (line.major == 0) return;

    const int64_t majorStart = xMajor ? a.x : a.y;
    const int64_t minorStart = xMajor ? a.y : a.x;
    const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const StepRange majorSteps = OffsetsInside(majorStart, majorSign, xMajor ? clip_.left : clip_.top,
                                               xMajor ? clip_.right : clip_.bottom);
    const StepRange minorOffsets = OffsetsInside(minorStart, minorSign, xMajor ? clip_.top : clip_.left,
                                                 xMajor ? clip_.bottom : clip_.right);
    const int64_t first = std::max<int64_t>({0, majorSteps.first, line.FirstStepReaching(minorOffsets.first)});
    int64_t last = std::min<int64_t>({line.major - 1, majorSteps.last});
    if (minorOffsets.last < 0) last = -1;
    const int64_t beyond = line.FirstStepReaching(minorOffsets.last + 1);
    if (beyond != kNever) last = std::min(last, beyond - 1);

    if (first <= last) {
        // Bresenham from the first visible step: k is the minor offset and
        // rest the remainder of its division. Steps that share k and a row
        // go in as one run.
        const int64_t twoMajor = 2 * line.major;
        const Int128 numerator = 2 * Int128(first) * line.minor + line.major;
        int64_t k = int64_t(numerator / twoMajor);
        int64_t rest = int64_t(numerator % twoMajor);
        int64_t runStart = first;
        for (int64_t i = first; i <= last; ++i) {
            rest += 2 * line.minor;
            const bool minorSteps = rest >= twoMajor;
            if (!minorSteps && xMajor && i < last) continue;
            const int64_t minor = minorStart + minorSign * k;
            const int64_t from = majorStart + majorSign * runStart, to = majorStart + majorSign * i;
            if (xMajor) {
                AddRun(minor, from, to, index_ + runStart);
            } else {
                AddRun(from, minor, minor, index_ + i);
            }
            runStart = i + 1;
            if (minorSteps) {
                rest -= twoMajor;
                ++k;
            }
        }
    }
    index_ += line.major;
}

void ThinPath::AddRun(int64_t y, int64_t from, int64_t to, int64_t index) {
    if (!dash_) {
        coverage_.Add(y, std::min(from, to), std::max(from, to) + 1, Paint::Pen);
        return;
    }
    const int64_t step = to >= from ? 1 : -1;
    for (int64_t x = from;; x += step, ++index) {
        writer_.Put(x, y, DashPaint(dash_, index));
        if (x == to) return;
    }
}

void ThinPath::Path(std::span<const Point> points, bool closed) {
    if (points.empty()) return;
    const int64_t before = index_;
    for (size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
    if (!closed) return;
    Segment(points.back(), points.front());
    if (index_ == before) writer_.Put(points.front().x, points.front().y, DashPaint(dash_, index_));
}

}  // namespace dotsmith
