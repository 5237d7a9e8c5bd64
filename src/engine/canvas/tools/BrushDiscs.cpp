#include "canvas/tools/BrushDiscs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "canvas/DrawImage.h"
#include "core/Numbers.h"
#include "surface/Surface.h"

namespace dotsmith {

namespace {
constexpr double kDxForVerticalDrag = 0.01;
constexpr int kSmallestPenForWidthRadius = 5;
}  // namespace

double Drag::Angle() const { return std::atan2(double(dy), dx == 0 ? kDxForVerticalDrag : double(dx)); }

double Drag::Degrees() const { return Angle() * 180 / std::numbers::pi; }

int Drag::Radius() const {
    const int r = RoundHalfEven(std::sqrt(double(dx) * dx + double(dy) * dy));
    return std::clamp(r, kSmallestDragRadius, kLargestDragRadius);
}

Drag DragBetween(Point start, Point pointer) { return {pointer.x - start.x, pointer.y - start.y}; }

int TravellingRadius(int penWidth) { return penWidth < kSmallestPenForWidthRadius ? kTravellingRadius : penWidth; }

Point KeepDiscInside(Point centre, int c, int width, int height) {
    const auto keep = [c](int v, int size) {
        v = std::max(v, c);
        return int64_t(v) + c > size - 1 ? size - 1 - c : v;
    };
    return {keep(centre.x, width), keep(centre.y, height)};
}

Bitmap CopyArea(const Bitmap& source, const Rect& area) {
    Bitmap copy(area.Width(), area.Height());
    Surface surface(copy);
    if (Intersection(area, source.Bounds()) != area) {
        surface.SetBrushColor(kBlack);
        surface.FillRect(copy.Bounds());
    }
    surface.CopyRect(copy.Bounds(), source, area);
    return copy;
}

void RestoreArea(const Bitmap& source, Bitmap& destination, const Rect& area) {
    Surface(destination).CopyRect(area, source, area);
}

// The disc is the platform's filled ellipse in the box (0, 0)-(2r - 1, 2r - 1),
// drawn black on a white mask: the mask, with black left out, whitens the
// patch outside the disc; the patch, with white left out, then shows only
// its disc.
void CompositeDisc(Bitmap& patch, Bitmap& destination, int left, int top) {
    Bitmap mask(patch.Width(), patch.Height());
    Surface maskSurface(mask);
    maskSurface.SetBrushColor(kBlack);
    maskSurface.Ellipse(0, 0, patch.Width() - 1, patch.Height() - 1);
    mask.SetTransparent(true);
    mask.SetTransparentColor(kBlack);
    Surface(patch).Draw(0, 0, mask);
    patch.SetTransparent(true);
    patch.SetTransparentColor(kWhite);
    Surface(destination).Draw(left, top, patch);
    patch.SetTransparent(false);
}

Rect LensSquare(const LensAt& lens, const Bitmap& picture) {
    return SquareAbout(KeepDiscInside(lens.centre, lens.radius, picture.Width(), picture.Height()), lens.radius);
}

// With Alt held the press point moves as far as the pointer did, so the lens
// travels with it and keeps its size and strength.
FixedLens PlaceFixedLens(ToolEvent& e) {
    GestureState& g = e.gesture;
    const Point lastStart = g.StartPoint;
    if (e.shift.alt) {
        g.StartPoint.x += e.x - g.PrevPoint.x;
        g.StartPoint.y += e.y - g.PrevPoint.y;
    }
    const Drag drag = DragBetween(g.StartPoint, e.At());
    return {drag, {g.StartPoint, drag.Radius()}, {lastStart, DragBetween(lastStart, g.PrevPoint).Radius()}};
}

void CapturePressPicture(ToolEvent& e) { e.canvas.CaptureWholePicture(); }

void EnsurePressCopy(TkryDrawImage& canvas) {
    const Bitmap& work = canvas.WorkBitmap;
    if (work.Width() != canvas.Width() || work.Height() != canvas.Height()) canvas.CaptureWholePicture();
}

}  // namespace dotsmith
