#include <cstdlib>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "core/Random.h"

namespace dotsmith {

namespace {

constexpr int kSprayDotsPerMove = 10;
constexpr int kSprayReach = 15;  // offsets run from -15 to 14

// The press moved the pen to the press point, so the moves join into one
// polyline; a smoothed stroke runs behind the pointer.
void FreehandMove(ToolEvent& e) {
    const Point to = e.canvas.Smoothing > 0 ? SmoothedPoint(e.gesture, e.At(), e.canvas.Smoothing) : e.At();
    e.Canvas().LineTo(to.x, to.y);
}

int SprayOffset() { return Random(2 * kSprayReach) - kSprayReach; }

void SprayMove(ToolEvent& e) {
    Surface& s = e.Canvas();
    for (int i = 0; i < kSprayDotsPerMove; ++i) {
        const int dx = SprayOffset();
        const int dy = SprayOffset();
        s.SetPixel(e.x + dx, e.y + dy, s.GetBrush().color);
    }
}

// The run turns once the pointer strays more than the threshold across it;
// the first move picks the direction the pointer went further in.
void TurnStraightLine(ToolEvent& e) {
    GestureState& g = e.gesture;
    if (g.SlineDir == "none") {
        g.SlineDir = std::abs(e.x - g.StartPoint.x) < std::abs(e.y - g.StartPoint.y) ? "v" : "h";
    }
    if (g.SlineDir == "h" && std::abs(e.y - g.PrevPoint.y) > kSlineThreshold) g.SlineDir = "v";
    if (g.SlineDir == "v" && std::abs(e.x - g.PrevPoint.x) > kSlineThreshold) g.SlineDir = "h";
}

// Each run stays on the row or column where it began: only the coordinate
// along the run follows the pointer (the skeleton leaves PrevPoint to us).
void StraightLineMove(ToolEvent& e) {
    TurnStraightLine(e);
    GestureState& g = e.gesture;
    Surface& s = e.Canvas();
    if (g.SlineDir == "h") {
        s.LineTo(e.x, g.PrevPoint.y);
        g.PrevPoint.x = e.x;
    } else {
        s.LineTo(g.PrevPoint.x, e.y);
        g.PrevPoint.y = e.y;
    }
}

}  // namespace

void RegisterStrokeTools(ToolTable& tools) {
    tools.Add("freehand", {.move = FreehandMove, .pressure = true});
    tools.Add("spray", {.move = SprayMove});
    tools.Add("sline", {.move = StraightLineMove});
}

}  // namespace dotsmith
