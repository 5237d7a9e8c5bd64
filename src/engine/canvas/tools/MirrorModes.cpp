// Mirrored and rotationally symmetric freehand: every move draws the
// pointer's segment together with its reflections ("vmirror", "hmirror",
// "cmirror", "mirror4") or its turned copies about the centre ("sym").
#include <numbers>
#include <span>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

// StarPts has kMaxStarPoints slots; a single point draws the stroke alone.
int SymmetryCount(const TkryDrawImage& canvas) { return ClampRange(canvas.starpoints, 1, kMaxStarPoints); }

Point SymmetryCentre(const TkryDrawImage& canvas) { return {canvas.Width() / 2, canvas.Height() / 2}; }

double SymmetryStep(int count) { return 2 * std::numbers::pi / count; }

// The press step of "sym": the press point and its turned copies.
void SymmetryPress(TkryDrawImage& canvas, Point at) {
    auto& points = Gesture().StarPts;
    const int n = SymmetryCount(canvas);
    points[0] = at;
    for (int k = 1; k < n; ++k) points[k] = RotatePoint(SymmetryCentre(canvas), points[k - 1], SymmetryStep(n));
}

// The move step of "sym": each copy draws on from where it was, turned from
// the rounded position of the copy before it.
void SymmetryMove(TkryDrawImage& canvas, Point to) {
    auto& points = Gesture().StarPts;
    Surface& s = canvas.Canvas();
    const int n = SymmetryCount(canvas);
    Point q = to;
    for (int k = 0; k < n; ++k) {
        s.MoveTo(points[k].x, points[k].y);
        s.LineTo(q.x, q.y);
        points[k] = q;
        q = RotatePoint(SymmetryCentre(canvas), q, SymmetryStep(n));
    }
}

// Which axes one drawn copy of the segment is reflected in. The mirror of
// column x is W - x, of row y is H - y.
struct Reflection {
    bool columns;
    bool rows;
};

Point Reflect(Point p, Reflection r, const TkryDrawImage& canvas) {
    return {r.columns ? canvas.Width() - p.x : p.x, r.rows ? canvas.Height() - p.y : p.y};
}

// The copies are drawn in the order given; the last, unreflected one leaves
// the pen at the pointer.
ToolStep MirroredSegments(std::span<const Reflection> copies) {
    return [copies](ToolEvent& e) {
        Surface& s = e.Canvas();
        for (const Reflection r : copies) {
            const Point from = Reflect(e.gesture.PrevPoint, r, e.canvas);
            const Point to = Reflect(e.At(), r, e.canvas);
            s.MoveTo(from.x, from.y);
            s.LineTo(to.x, to.y);
        }
    };
}

constexpr Reflection kAcross[] = {{true, false}, {false, false}};
constexpr Reflection kUpDown[] = {{false, true}, {false, false}};
constexpr Reflection kThroughCentre[] = {{true, true}, {false, false}};
constexpr Reflection kFourQuarters[] = {{true, true}, {true, false}, {false, true}, {false, false}};

}  // namespace

void RegisterMirrorModes(ToolTable& tools) {
    tools.Add("sym", {.press = [](ToolEvent& e) { SymmetryPress(e.canvas, e.At()); },
                      .move = [](ToolEvent& e) { SymmetryMove(e.canvas, e.At()); }});
    tools.Add("vmirror", {.move = MirroredSegments(kAcross)});
    tools.Add("hmirror", {.move = MirroredSegments(kUpDown)});
    tools.Add("cmirror", {.move = MirroredSegments(kThroughCentre)});
    tools.Add("mirror4", {.move = MirroredSegments(kFourQuarters)});
}

}  // namespace dotsmith
