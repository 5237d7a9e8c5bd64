// Cubic curves through BezierPts: "bezier" (end points, then each control
// point, over three gestures) and "polybezier" (a chain of curves whose end
// follows the pointer, control points pinned with Ctrl and Shift).
#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

void DrawCurve(Surface& s, const GestureState& g) { s.PolyBezier(g.BezierPts); }

// Stage "bezier": a straight curve from the press point to the pointer.
void EndPointsMove(ToolEvent& e) {
    Surface& s = e.Canvas();
    auto& b = e.gesture.BezierPts;
    s.SetPenMode(PenMode::NotXor);
    b[0] = b[1] = e.gesture.StartPoint;
    b[2] = b[3] = e.gesture.PrevPoint;
    DrawCurve(s, e.gesture);
    b[2] = b[3] = e.At();
    DrawCurve(s, e.gesture);
}

// Stages "bezier1" and "bezier2": the press and each move drag one control
// point of the guide curve.
ToolStep DragControlPoint(size_t index) {
    return [index](ToolEvent& e) {
        Surface& s = e.Canvas();
        s.SetPenMode(PenMode::NotXor);
        DrawCurve(s, e.gesture);
        e.gesture.BezierPts[index] = e.At();
        DrawCurve(s, e.gesture);
    };
}

// Draws the curve over its guide and finishes; the same release then runs
// "bezier3", which starts the tool over.
void CommitCurve(ToolEvent& e) {
    if (e.CommitsOutline()) {
        e.gesture.BezierPts[2] = e.At();
        DrawCurve(e.Canvas(), e.gesture);
    }
    e.canvas.Shape = "bezier3";
}

// An unpinned control point sits at a corner of the box spanned by the
// anchor and the curve's end.
void PlaceUnpinnedControls(GestureState& g) {
    auto& b = g.BezierPts;
    if (!g.Ctrl1Pinned) b[1] = {b[0].x, b[3].y};
    if (!g.Ctrl2Pinned) b[2] = {b[3].x, b[0].y};
}

// Holding Ctrl (Shift) drags the first (second) control point with the
// pointer; it stays where the key is let go.
void PolyBezierMove(ToolEvent& e) {
    Surface& s = e.Canvas();
    GestureState& g = e.gesture;
    auto& b = g.BezierPts;
    s.SetPenMode(PenMode::NotXor);
    b[0] = g.StartPoint;
    b[3] = g.PrevPoint;
    PlaceUnpinnedControls(g);
    DrawCurve(s, g);
    b[3] = e.At();
    if (e.shift.ctrl) {
        g.Ctrl1Pinned = true;
        b[1] = b[3];
    }
    if (e.shift.shift) {
        g.Ctrl2Pinned = true;
        b[2] = b[3];
    }
    PlaceUnpinnedControls(g);
    DrawCurve(s, g);
}

// Re-anchors the chain at the press point with free control points; with
// Alt it ends the tool.
void PolyBezierRightPress(ToolEvent& e) {
    GestureState& g = e.gesture;
    g.Ctrl1Pinned = false;
    g.Ctrl2Pinned = false;
    g.StartPoint = e.At();
    g.PrevPoint = e.At();
    if (e.shift.alt) g.Drawing = false;
}

}  // namespace

void RegisterBezierTools(ToolTable& tools) {
    tools.Add("bezier", {.move = EndPointsMove, .release = GoToStage("bezier1")});
    tools.Add("bezier1", {.press = DragControlPoint(1), .move = DragControlPoint(1),
                          .release = GoToStage("bezier2")});
    tools.Add("bezier2", {.press = DragControlPoint(2), .move = DragControlPoint(2),
                          .release = CommitCurve});
    tools.Add("bezier3", {.press = GoToStage("bezier"), .release = GoToStage("bezier")});
    tools.Add("polybezier", {.move = PolyBezierMove, .rightPress = PolyBezierRightPress});
}

}  // namespace dotsmith
