#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

constexpr int kGlobeRings = 10;  // meridians, and as many parallels

BandFigure RoundRectFigure(int cornerSize) {
    return [cornerSize](Surface& s, Point from, Point to) {
        s.RoundRect(from.x, from.y, to.x, to.y, cornerSize, cornerSize);
    };
}

// The release of "rectangle", "roundrect" and "ellipse": the figure from the
// press point to the pointer, then stars - 1 more nested at equal steps
// toward the centre. The nested ones are drawn in the pen mode whatever it is.
ToolStep NestedFigureRelease(BandFigure figure) {
    return [figure](ToolEvent& e) {
        Surface& s = e.Canvas();
        const Point from = e.gesture.StartPoint;
        if (e.CommitsOutline()) figure(s, from, e.At());
        const int stars = e.canvas.stars;
        if (stars <= 1) return;
        const int dx = ((e.x - from.x) / 2) / stars;
        const int dy = ((e.y - from.y) / 2) / stars;
        for (int i = 1; i < stars; ++i) {
            figure(s, {from.x + i * dx, from.y + i * dy}, {e.x - i * dx, e.y - i * dy});
        }
    };
}

// The corner size is read at each step, as the band and the figure are drawn.
void RoundRectMove(ToolEvent& e) { MoveBand(e, RoundRectFigure(e.canvas.CornerSize)); }
void RoundRectRelease(ToolEvent& e) { NestedFigureRelease(RoundRectFigure(e.canvas.CornerSize))(e); }

// A wire-frame sphere: the outline, then meridians narrowing toward the
// vertical axis and parallels toward the horizontal one, filled with the brush.
void GlobeRelease(ToolEvent& e) {
    Surface& s = e.Canvas();
    const Point from = e.gesture.StartPoint;
    if (e.CommitsOutline()) s.Ellipse(from.x, from.y, e.x, e.y);
    const int dx = (e.x - from.x) / (2 * kGlobeRings);
    const int dy = (e.y - from.y) / (2 * kGlobeRings);
    for (int i = 1; i <= kGlobeRings; ++i) {
        s.Ellipse(from.x + i * dx, from.y, e.x - i * dx, e.y);
        s.Ellipse(from.x, from.y + i * dy, e.x, e.y - i * dy);
    }
}

}  // namespace

void RegisterShapeTools(ToolTable& tools) {
    tools.Add("rectangle", {.release = NestedFigureRelease(RectangleBand), .band = RectangleBand});
    tools.Add("roundrect", {.move = RoundRectMove, .release = RoundRectRelease});
    tools.Add("ellipse", {.release = NestedFigureRelease(EllipseBand), .band = EllipseBand});
    tools.Add("globe", {.release = GlobeRelease, .band = EllipseBand});
}

}  // namespace dotsmith
