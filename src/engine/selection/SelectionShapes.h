#pragma once
#include <span>

#include "selection/SelectionMask.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Masks of the selection tools' shapes in a picture of width x height. Points
// and rectangles are in pixel-edge coordinates: the rectangle {1, 1, 3, 3}
// covers pixels 1 and 2 in each direction. Antialiased shapes give the
// fraction of each pixel inside them (four samples down each pixel, exact
// across it); without antialiasing a pixel is in when its centre is.
SelectionMask RectangleMask(int width, int height, Rect rect);
SelectionMask EllipseMask(int width, int height, Rect box, bool antialias);
struct EdgePoint {
    double x = 0;
    double y = 0;
};
// The inside of a closed outline (even-odd: a loop crossing itself leaves a hole).
SelectionMask PolygonMask(int width, int height, std::span<const EdgePoint> outline, bool antialias);

// The pixels whose channels each differ from the clicked pixel's by at most
// tolerance: the area connected to it through such pixels (sideways and up
// and down, as the fill tool goes), or with everywhere every such pixel.
SelectionMask WandMask(const Bitmap& picture, Point clicked, int tolerance, bool everywhere);

}  // namespace dotsmith
