#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "surface/Coverage.h"
#include "surface/Surface.h"
#include "core/Geometry.h"

namespace dotsmith {

// The on/off rhythm of a dashed 1-pixel pen, counted in pixels along the line.
class DashPattern {
public:
    // Null for the styles that draw continuous lines.
    static const DashPattern* For(PenStyle style);

    // Any index, also negative: the pattern repeats.
    bool On(int64_t index) const;

    // Alternating on and off lengths, starting with on.
    template <size_t N>
    constexpr explicit DashPattern(const std::array<int, N>& lengths) {
        for (size_t i = 0; i < N; ++i) {
            for (int k = 0; k < lengths[i]; ++k) on_[size_t(period_++)] = i % 2 == 0;
        }
    }

private:
    std::array<bool, 24> on_{};
    int period_ = 0;
};

// The paint of the index-th pixel of an outline drawn with dash (null: solid).
inline Paint DashPaint(const DashPattern* dash, int64_t index) {
    return !dash || dash->On(index) ? Paint::Pen : Paint::PenGap;
}

// One-pixel-wide lines: the pixels of digital segments go into a coverage,
// the dash pattern running on from one segment to the next. Only the part
// inside the coverage's clip is walked, so far-away end points cost nothing.
class ThinPath {
public:
    ThinPath(Coverage& coverage, const DashPattern* dash, int64_t dashIndex = 0)
        : coverage_(coverage), writer_(coverage), clip_(coverage.Clip()), dash_(dash), index_(dashIndex) {}

    // The pixels from a towards b, b itself left out: it starts the next segment.
    void Segment(Point a, Point b);
    // Consecutive segments; a closed path returns to its first point, and one
    // that never leaves its point still marks it.
    void Path(std::span<const Point> points, bool closed);

    // Pixels walked so far, counting those clipped away.
    int64_t Walked() const { return index_; }

private:
    // Pixels from..to of row y, walked in that order; the first one is the
    // index-th of the path.
    void AddRun(int64_t y, int64_t from, int64_t to, int64_t index);

    Coverage& coverage_;
    SpanWriter writer_;  // dashed runs, whose pixels alternate between pen and gap
    Rect clip_;
    const DashPattern* dash_;
    int64_t index_;
};

}  // namespace dotsmith
