#pragma once
// What the brushes share: the quantities of a drag, the square under a brush
// and the disc drawn from it.
#include "canvas/ToolTable.h"
#include "core/Geometry.h"
#include "surface/Bitmap.h"

namespace dotsmith {

class TkryDrawImage;

constexpr int kSmallestDragRadius = 10;
// Far wider than any picture, and narrow enough that the square about a
// disc kept inside a picture, and its side, fit an int wherever the replay
// holds the pointer; a drag between far corners reaches 1.5 * 2^30.
constexpr int kLargestDragRadius = 1 << 29;
constexpr int kTravellingRadius = 50;  // "fisheyebrush" and the zoom brushes below pen width 5

// The drag from the press point to the pointer, as the lens and stretch
// brushes read it.
struct Drag {
    int dx = 0;
    int dy = 0;

    // In (-pi, pi]; a dx of 0 counts as 0.01, so a drag straight up or down
    // leans a little to the right.
    double Angle() const;
    double Degrees() const;
    // round(sqrt(dx^2 + dy^2)), from kSmallestDragRadius to kLargestDragRadius.
    int Radius() const;
};
Drag DragBetween(Point start, Point pointer);

// The radius of the brushes that follow the pen: its width, 50 below 5.
int TravellingRadius(int penWidth);

// The centre of a disc of radius c moved inside a width x height picture;
// a picture narrower than the disc leaves it hanging over the left edge.
Point KeepDiscInside(Point centre, int c, int width, int height);
// The square of side 2c about the centre, right and bottom excluded.
constexpr Rect SquareAbout(Point centre, int c) {
    return {centre.x - c, centre.y - c, centre.x + c, centre.y + c};
}

// A lens: a disc about a centre.
struct LensAt {
    Point centre;
    int radius = kSmallestDragRadius;
};
// The square of the lens's disc once the disc is kept inside the picture.
Rect LensSquare(const LensAt& lens, const Bitmap& picture);

// A lens or stretch brush's disc, fixed at StartPoint and sized by the drag,
// at this move (after Alt's travel) and at the last one: the last move's
// square is all this move has to put back to the press-time picture.
struct FixedLens {
    Drag drag;
    LensAt now;
    LensAt last;
};
FixedLens PlaceFixedLens(ToolEvent& e);

// The area of source as a bitmap of its own; what lies outside source reads black.
Bitmap CopyArea(const Bitmap& source, const Rect& area);
// Puts area of source back onto the same place of destination, clipped.
void RestoreArea(const Bitmap& source, Bitmap& destination, const Rect& area);

// Draws patch's inscribed disc at (left, top) on destination, leaving out
// the patch's white pixels. patch serves as scratch: it comes back with
// white outside the disc.
void CompositeDisc(Bitmap& patch, Bitmap& destination, int left, int top);

// The press step of the brushes that work from the press-time picture.
void CapturePressPicture(ToolEvent& e);

// A move step that finds WorkBitmap not holding a picture of the painting's
// size (a brush chosen in the middle of another tool's gesture) captures the
// painting first, rather than drawing a stale working copy over it.
void EnsurePressCopy(TkryDrawImage& canvas);

}  // namespace dotsmith
