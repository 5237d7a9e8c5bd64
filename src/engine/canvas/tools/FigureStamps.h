#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "surface/Bitmap.h"
#include "surface/Surface.h"

namespace dotsmith {

// The points of one small figure; a figure of fewer reads only the first.
using FigurePoints = std::array<Point, 4>;
using FigureDrawer = void (*)(Surface&, const FigurePoints&);

// Small figures that a texture draws millions of times over. With a thin
// solid pen in copy mode, and a brush of the pen's colour where there is a
// fill, the surface covers the same pixels wherever the same shape stands at
// the same parity: its lines, rectangles and ellipses are integer arithmetic
// relative to their points, and where it rounds a point it rounds halves to
// even. So each shape is drawn once through the surface on a scratch bitmap,
// and its pixels are stamped wherever it comes again. Shapes that reach
// further than the stamps hold, and every figure under another pen, are
// drawn through the surface.
class FigureStamps {
public:
    // count: how many points the figure reads; reach: how far its later
    // points may lie from the first, across and down, to be stamped.
    FigureStamps(FigureDrawer draw, int count, int reach, const Pen& pen);

    // The figure in the surface's pen colour.
    void Draw(Surface& s, const FigurePoints& points);

private:
    static constexpr int64_t kMaxShapes = int64_t(1) << 19;
    // Bigger shapes seldom repeat, and come fewer: their tiles are bigger.
    static constexpr int kMaxReach = 8;
    static constexpr uint32_t kUnknown = UINT32_MAX;

    // A shape's pixels: pixels_[first, first + count), relative to its first point.
    struct Slot {
        uint32_t first = kUnknown;
        uint32_t count = 0;
    };

    // The slot of the shape at its parity, or -1 when a point lies beyond the reach.
    int64_t SlotOf(const FigurePoints& points) const;
    // Draws the shape through the surface on the scratch bitmap and keeps
    // the pixels it covers.
    const Slot& Learn(int64_t slot, const FigurePoints& points);
    void Stamp(Bitmap& target, const Slot& slot, Point at, Colour colour) const;

    FigureDrawer draw_;
    int count_;
    int reach_;
    std::vector<Slot> slots_;
    std::vector<Point> pixels_;
    Bitmap scratch_;
};

}  // namespace dotsmith
