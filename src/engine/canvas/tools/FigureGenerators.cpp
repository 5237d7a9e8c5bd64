// Whole figures generated from one dragged line or box: "spiro" (a
// spirograph about the picture's centre), "maze" (string art in a box),
// "blocks" (grid cells painted under the pointer), "bars" (a full-width band)
// and "border" (a frame around the picture).
#include <cmath>
#include <cstdint>
#include <numbers>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr int kSpiroStepsPerTurn = 36;
constexpr double kSpiroStep = std::numbers::pi / 18;  // 10 degrees
constexpr int kSpiroMinRadius = 5;                    // both radii must exceed it
constexpr int kMazeSteps = 10;
constexpr int kBarsSnap = 10;  // a band edge this close to the top or bottom reaches it

int RoundedDistance(Point a, Point b) { return RoundHalfEven(std::hypot(double(b.x - a.x), double(b.y - a.y))); }

// The two radii of a spirograph, or the message that says why there is none.
struct SpiroRadii {
    int fixed;    // of the large circle about the centre, to the press point
    int rolling;  // of the small circle, the drag's length
    const char* problem = nullptr;
};

SpiroRadii SpiroRadiiOf(Point centre, Point press, Point release) {
    SpiroRadii r{RoundedDistance(centre, press), RoundedDistance(press, release)};
    if (centre.x != centre.y) r.problem = "image must be square for spirographs";
    else if (int64_t(r.fixed) + r.rolling > centre.x) r.problem = "sum of radi to large";
    else if (r.fixed <= kSpiroMinRadius || r.rolling <= kSpiroMinRadius) r.problem = "both radi must be >5";
    return r;
}

// The small circle turns 10 degrees a step and the large one R2/R1 of that;
// the pen follows the small circle's rim. Each step is a line of its own.
void DrawSpirograph(Surface& s, Point centre, const SpiroRadii& r, int turns) {
    s.MoveTo(centre.x + r.fixed + r.rolling, centre.y);
    const double largeStep = double(r.rolling) / r.fixed * kSpiroStep;
    const int64_t steps = int64_t(turns) * kSpiroStepsPerTurn;
    double small = 0, large = 0;
    for (int64_t i = 0; i < steps; ++i) {
        s.LineTo(RoundHalfEven(centre.x + r.fixed * std::cos(large) + r.rolling * std::cos(small)),
                 RoundHalfEven(centre.y + r.fixed * std::sin(large) + r.rolling * std::sin(small)));
        small += kSpiroStep;
        large += largeStep;
    }
}

void ReleaseSpiro(ToolEvent& e) {
    EraseBand(e, LineBand, e.At());
    const Point centre{e.canvas.Width() / 2, e.canvas.Height() / 2};
    const SpiroRadii radii = SpiroRadiiOf(centre, e.gesture.StartPoint, e.At());
    if (radii.problem) {
        e.canvas.Host().ShowMessage(radii.problem);
        return;
    }
    DrawSpirograph(e.Canvas(), centre, radii, e.canvas.SpiroTurns);
}

// Quadrilateral i has a corner on each side of the box, i tenths along it.
void ReleaseMaze(ToolEvent& e) {
    Surface& s = e.Canvas();
    const Point from = e.gesture.StartPoint;
    if (e.CommitsOutline()) s.Rectangle(from.x, from.y, e.x, e.y);
    const int dx = (e.x - from.x) / kMazeSteps;
    const int dy = (e.y - from.y) / kMazeSteps;
    for (int i = 1; i <= kMazeSteps; ++i) {
        const Point bottom{from.x + i * dx, e.y}, right{e.x, e.y - i * dy};
        const Point top{e.x - i * dx, from.y}, left{from.x, from.y + i * dy};
        LineBand(s, bottom, right);
        LineBand(s, right, top);
        LineBand(s, top, left);
        LineBand(s, left, bottom);
    }
}

// Fills the grid cell under the pointer with the brush. A picture smaller
// than the grid has cells of no size, and nothing is painted.
void PaintBlock(ToolEvent& e) {
    const int blocks = e.canvas.blocks;
    if (blocks <= 0) return;
    const int cellWidth = e.canvas.Width() / blocks;
    const int cellHeight = e.canvas.Height() / blocks;
    if (cellWidth <= 0 || cellHeight <= 0) return;
    const int left = e.x / cellWidth * cellWidth;
    const int top = e.y / cellHeight * cellHeight;
    e.Canvas().FillRect({left, top, left + cellWidth, top + cellHeight});
}

// A rectangle given bottom-up or right-to-left fills nothing.
void FillForward(Surface& s, const Rect& r) {
    if (!r.IsEmpty()) s.FillRect(r);
}

void EraseDottedBand(ToolEvent& e) { EraseBand(e, DottedRectangleBand, e.At()); }

void ReleaseBars(ToolEvent& e) {
    EraseDottedBand(e);
    const int width = e.canvas.Width(), height = e.canvas.Height();
    const int top = e.gesture.StartPoint.y < kBarsSnap ? 0 : e.gesture.StartPoint.y;
    const int bottom = e.y > height - kBarsSnap ? height : e.y;
    FillForward(e.Canvas(), {0, top, width, bottom});
}

// The drag's height is the thickness of the top and bottom bands, its width
// that of the side bands.
void ReleaseBorder(ToolEvent& e) {
    EraseDottedBand(e);
    Surface& s = e.Canvas();
    const int width = e.canvas.Width(), height = e.canvas.Height();
    const int across = e.y - e.gesture.StartPoint.y;
    const int side = e.x - e.gesture.StartPoint.x;
    FillForward(s, {0, 0, width, across});
    FillForward(s, {0, height - across, width, height});
    FillForward(s, {0, 0, side, height});
    FillForward(s, {width - side, 0, width, height});
}

}  // namespace

void RegisterFigureGenerators(ToolTable& tools) {
    tools.Add("spiro", {.release = ReleaseSpiro, .band = LineBand});
    tools.Add("maze", {.release = ReleaseMaze, .band = RectangleBand});
    tools.Add("blocks", {.move = PaintBlock, .release = PaintBlock});
    tools.Add("bars", {.release = ReleaseBars, .band = DottedRectangleBand});
    tools.Add("border", {.release = ReleaseBorder, .band = DottedRectangleBand});
}

}  // namespace dotsmith
