#include <span>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

// The release of "line", and of each click of "polyline" and "polygon".
void CommitSegment(ToolEvent& e) {
    Surface& s = e.Canvas();
    s.MoveTo(e.gesture.StartPoint.x, e.gesture.StartPoint.y);
    if (e.CommitsOutline()) s.LineTo(e.x, e.y);
}

// The first click of a figure stores its press point; each later click its
// release point. Past the last slot, clicks overwrite a spare slot that is
// never drawn.
void AddVertex(ToolEvent& e) {
    GestureState& g = e.gesture;
    if (g.PolyCount == 0) {
        g.PolyPts[0] = g.StartPoint;
        g.PolyCount = 1;
        return;
    }
    g.PolyPts[g.PolyCount] = e.At();
    if (g.PolyCount < kMaxPolyCount) ++g.PolyCount;
}

void ReleasePolyClick(ToolEvent& e) {
    CommitSegment(e);
    AddVertex(e);
}

// The segments drawn click by click already are the polyline.
void EndPolyline(ToolEvent& e) {
    e.gesture.PolyCount = 0;
    e.gesture.Drawing = false;
}

void EndPolygon(ToolEvent& e) {
    GestureState& g = e.gesture;
    if (g.PolyCount > 2) e.Canvas().Polygon(std::span(g.PolyPts.data(), size_t(g.PolyCount)));
    EndPolyline(e);
}

}  // namespace

void RegisterLineTools(ToolTable& tools) {
    tools.Add("line", {.release = CommitSegment, .band = LineBand});
    // Shows where a text would run; the last band stays as the guide.
    tools.Add("rotatetext", {.band = LineBand});
    tools.Add("polyline", {.release = ReleasePolyClick, .rightPress = EndPolyline, .band = LineBand});
    tools.Add("polygon", {.release = ReleasePolyClick, .rightPress = EndPolygon, .band = LineBand});
}

}  // namespace dotsmith
