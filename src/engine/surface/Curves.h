#pragma once
#include <span>
#include <vector>

#include "surface/WideStroke.h"
#include "core/Geometry.h"

namespace dotsmith {

// Curves become polylines whose points stray at most a quarter pixel from the
// curve, with as many points as that takes and no more: a curve a million
// pixels across still costs only a few thousand points.

// Cubic Bézier segments through 3n + 1 control points (extra points are ignored).
std::vector<PointF> FlattenBeziers(std::span<const Point> points);

// Appends the points centre + (a cos t, -b sin t) for t running from t0 up to
// t1: counter-clockwise on screen.
void AppendEllipseArc(std::vector<PointF>& out, PointF centre, double a, double b, double t0, double t1);

// The nearest pixels, leaving out repeats of the previous one.
std::vector<Point> NearestPixels(std::span<const PointF> points);

}  // namespace dotsmith
