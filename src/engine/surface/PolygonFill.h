#pragma once
#include <span>

#include "surface/Coverage.h"
#include "core/Geometry.h"

namespace dotsmith {

// Even-odd fill of the closed polygon through points: the pixels whose
// centres lie inside, left and top edges included, right and bottom edges
// excluded, so polygons sharing an edge never share a pixel. Only the rows
// inside the coverage's clip are visited.
void AddPolygonFill(Coverage& coverage, std::span<const Point> points);

}  // namespace dotsmith
