// Figures generated from one dragged line at its release: "star" (concentric
// stars or regular polygons about the press point), "spiral" (an inward
// spiral ending near it) and "cone" (a ruled cone symmetric about the
// picture's vertical centre line).
#include <cstdint>
#include <numbers>
#include <span>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSpiralStepsPerTurn = 36;
constexpr int64_t kHundredths = 100;  // the spiral works in hundredths of a pixel
constexpr int kConeRulings = 10;  // ruling lines per side besides the centre line

// The band ends where the last move left it, with the pen at its far end.
void EraseLineBand(ToolEvent& e) { EraseBand(e, LineBand, e.gesture.PrevPoint); }

// Star polygons join every k-th of n points; the other counts have no star
// that reads well, so they draw the regular polygon.
int StarStride(int points, bool polygonOnly) {
    if (polygonOnly) return 1;
    switch (points) {
        case 5: return 2;
        case 7: return 3;
        case 9: return 4;
        case 11: return 5;
        default: return 1;
    }
}

// The star about the press point with a vertex at tip, filled even-odd so
// the inner polygon of a star stays open. Each vertex turns the previous,
// already rounded one.
void DrawStarThrough(ToolEvent& e, Point tip) {
    const int n = e.canvas.StarPointCount();
    const double angle = 2 * StarStride(n, e.canvas.polygonchecked) * kPi / n;
    auto& pts = e.gesture.StarPts;
    pts[0] = tip;
    for (int i = 1; i < n; ++i) pts[size_t(i)] = RotatePoint(e.gesture.StartPoint, pts[size_t(i - 1)], angle);
    e.Canvas().Polygon(std::span(pts.data(), size_t(n)));
}

void ReleaseStar(ToolEvent& e) {
    EraseLineBand(e);
    const int stars = e.canvas.stars;
    for (int t = 1; t <= stars; ++t) {
        DrawStarThrough(e, PointAlong(e.gesture.StartPoint, e.At(), double(t) / stars));
    }
}

// From the band's end, spirals turns of 10-degree steps (clockwise on the
// screen), each shrinking the radius by 1 %.
void ReleaseSpiral(ToolEvent& e) {
    EraseLineBand(e);
    Surface& s = e.Canvas();
    const WidePoint centre{kHundredths * e.gesture.StartPoint.x, kHundredths * e.gesture.StartPoint.y};
    WidePoint d{kHundredths * e.x, kHundredths * e.y};
    const int64_t steps = int64_t(e.canvas.spirals) * kSpiralStepsPerTurn;
    for (int64_t i = 0; i < steps; ++i) {
        d = WidePointAlong(centre, RotateWidePoint(centre, d, kSpiralStep * kPi / 18), kSpiralShrink);
        s.LineTo(int(d.x / kHundredths), int(d.y / kHundredths));
    }
}

// The press point fixes the top edge's left end and height, the release point
// the bottom edge's; their right ends mirror them about the centre line.
void ReleaseCone(ToolEvent& e) {
    EraseLineBand(e);
    Surface& s = e.Canvas();
    const int width = e.canvas.Width();
    const int cx = width / 2;
    const int top = e.gesture.StartPoint.y;
    const int topStep = (width - 2 * e.gesture.StartPoint.x) / (2 * kConeRulings);
    const int bottomStep = (width - 2 * e.x) / (2 * kConeRulings);
    const auto line = [&s](int x1, int y1, int x2, int y2) {
        s.MoveTo(x1, y1);
        s.LineTo(x2, y2);
    };
    for (int i = 0; i <= kConeRulings; ++i) {
        line(cx + i * topStep, top, cx + i * bottomStep, e.y);
        line(cx - i * topStep, top, cx - i * bottomStep, e.y);
    }
    line(cx + kConeRulings * topStep, top, cx - kConeRulings * topStep, top);
    line(cx + kConeRulings * bottomStep, e.y, cx - kConeRulings * bottomStep, e.y);
}

}  // namespace

void RegisterRadialTools(ToolTable& tools) {
    tools.Add("star", {.release = ReleaseStar, .band = LineBand});
    tools.Add("spiral", {.release = ReleaseSpiral, .band = LineBand});
    tools.Add("cone", {.release = ReleaseCone, .band = LineBand});
}

}  // namespace dotsmith
