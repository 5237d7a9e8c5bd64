#pragma once
#include <cstdint>
#include <vector>

#include "surface/HalfPlane.h"
#include "surface/WideStroke.h"
#include "core/Geometry.h"

namespace dotsmith {

// The digital shape of an ellipse filling a box of whole pixels, or of a
// rectangle whose corners are quarters of such an ellipse.
//
// The curve runs through the box's outermost pixel centres; the shape keeps
// every pixel lying within half a pixel, across or along, of the inside of
// that curve. So it reaches all four sides of the box however flat, is the
// same mirrored or turned over, and a circle's shape is the same transposed.
// Rows are computed on their own in exact integer arithmetic (in doubled
// units from the centre, so a centre between pixels stays exact): a huge
// ellipse costs only the rows that are looked at.
class RoundedBox {
public:
    // box must not be empty; the corner ellipse is clamped to the box, and
    // one smaller than 2 x 2 pixels leaves square corners.
    RoundedBox(const Rect& box, int cornerWidth, int cornerHeight);
    static RoundedBox Ellipse(const Rect& box) { return {box, box.Width(), box.Height()}; }

    const Rect& Box() const { return box_; }

    // The shape's columns on row y; empty outside the box.
    Columns Row(int64_t y) const;

    // The outline is the shape's pixels with a side neighbour outside it: on
    // row y, given the shape's columns on rows y - 1, y and y + 1, at most two
    // runs. Returns how many.
    static int OutlineRuns(Columns above, Columns row, Columns below, Columns (&out)[2]);

    // How far along the outline a point lies, in pixels, going
    // counter-clockwise on screen from the middle of the right side.
    double OutlinePosition(PointF p) const;
    double OutlineLength() const { return 4 * quarterLength_; }

    // The closed curve through the outermost pixel centres, as a polyline.
    std::vector<PointF> Centreline() const;

    // For ellipses: the parameter of the curve's point in a direction from
    // the centre (screen coordinates), and the point at a parameter; the
    // parameter grows counter-clockwise on screen.
    double ParameterToward(Vector64 direction) const;
    PointF PointAt(double t) const;
    PointF Centre() const { return centre_; }
    // The centre in doubled coordinates.
    Vector64 Centre2() const;

private:
    int64_t HalfWidth(int64_t t) const;
    int64_t FloorX(int64_t t) const;

    Rect box_;
    // Doubled units: corner ellipse semi-axes and the straight stretches
    // between the corner centres.
    int64_t a2_, b2_, sx2_, sy2_;
    // Pixel units, for the outline position and the centre-line.
    PointF centre_;
    double a_, b_, sx_, sy_;
    double turnX_, turnY_;  // the pixel where the corner curve turns from steep to flat
    double quarterLength_;
};

}  // namespace dotsmith
