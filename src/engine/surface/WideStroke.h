#pragma once
#include <span>

#include "surface/Coverage.h"

namespace dotsmith {

// A point between pixel centres; pixel (x, y) has its centre at (x, y).
struct PointF {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(PointF, PointF) = default;
};

// Lines wider than one pixel: each segment is swept by a disc as wide as the
// pen, so ends and joins come out round and consecutive segments blend into
// one continuous stroke. A pixel belongs to the stroke when its centre does,
// left edges included and right edges excluded. An even width cannot centre
// on a pixel, so its strokes sit half a pixel towards the bottom right.
class WideStroke {
public:
    WideStroke(Coverage& coverage, int width);

    void Segment(PointF a, PointF b);
    // Consecutive segments; a closed path returns to its first point.
    void Path(std::span<const PointF> points, bool closed);

private:
    Coverage& coverage_;
    double radius_;
    double shift_;
};

}  // namespace dotsmith
