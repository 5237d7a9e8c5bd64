// Figures built corner by corner in the Vertex points over two gestures:
// "triangle", "skewrect" (a parallelogram) and "cube" (a box with depth).
// The first gesture places the first side or face, the second drags the last
// corner with an outline band; the next press starts over.
#include <array>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

using Outline = void (*)(Surface&, const GestureState&);
using PlaceCorner = void (*)(GestureState&, Point);

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// Each outline is one polyline, so that a pixel where edges meet or overlap
// is drawn once and the band erases itself exactly in not-xor.
void TriangleOutline(Surface& s, const GestureState& g) {
    const auto& v = g.Vertex;
    s.Polyline(std::array{v[0], v[1], v[2], v[0]});
}

void ParallelogramOutline(Surface& s, const GestureState& g) {
    const auto& v = g.Vertex;
    s.Polyline(std::array{v[0], v[1], v[2], v[3], v[0]});
}

// The front face V0..V3 and the back face moved by the depth offset
// d = V4 - V2, with only the edges seen from the offset's direction: the
// back face hangs from three front corners a, b, c, and b's depth edge shows.
void CubeOutline(Surface& s, const GestureState& g) {
    const auto& v = g.Vertex;
    const Point d = v[4] - v[2];
    struct Corners {
        int a, b, c;
    };
    const Corners k = d.x >= 0 ? (d.y <= 0 ? Corners{0, 1, 2} : Corners{1, 2, 3})
                               : (d.y > 0 ? Corners{0, 3, 2} : Corners{1, 0, 3});
    const Point a = v[k.a], b = v[k.b], c = v[k.c];
    // Around the front face from a, along the back face to c, then back over
    // the front edge c-b to draw b's depth edge.
    s.Polyline(std::array{a, v[(k.a + 1) % 4], v[(k.a + 2) % 4], v[(k.a + 3) % 4], a, a + d, b + d,
                           c + d, c, b, b + d});
}

void PlaceTriangleCorner(GestureState& g, Point p) { g.Vertex[2] = p; }

// The fourth corner follows so that opposite sides stay parallel.
void PlaceParallelogramCorner(GestureState& g, Point p) {
    g.Vertex[2] = p;
    g.Vertex[3] = g.Vertex[2] + g.Vertex[0] - g.Vertex[1];
}

void PlaceCubeDepth(GestureState& g, Point p) { g.Vertex[4] = p; }

// The second stage's move: erase the outline, move the corner, draw it again.
ToolStep CornerBandMove(Outline outline, PlaceCorner place) {
    return [outline, place](ToolEvent& e) {
        Surface& s = e.Canvas();
        s.SetPenMode(PenMode::NotXor);
        outline(s, e.gesture);
        place(e.gesture, e.At());
        outline(s, e.gesture);
    };
}

ToolStep CommitOutline(Outline outline, std::string finishedStage) {
    return [outline, finishedStage = std::move(finishedStage)](ToolEvent& e) {
        if (e.CommitsOutline()) outline(e.Canvas(), e.gesture);
        e.canvas.Shape = finishedStage;
    };
}

// The first side is drawn as the outline the second gesture erases first
// (the figure with its later corners at the side's end), so that erase takes
// it off exactly: unlike a plain line it holds the side's end pixel.
void SideBand(Surface& s, Point from, Point to) { s.Polyline(std::array{from, to, from}); }

void CommitSide(ToolEvent& e) {
    if (e.CommitsOutline()) SideBand(e.Canvas(), e.gesture.StartPoint, e.At());
}

// After the first side every later corner starts at the side's end.
void ReleaseFirstSide(ToolEvent& e, const char* nextStage) {
    CommitSide(e);
    auto& v = e.gesture.Vertex;
    v[0] = e.gesture.StartPoint;
    v[1] = e.At();
    v[2] = v[1];
    e.canvas.Shape = nextStage;
}

void ReleaseTriangleSide(ToolEvent& e) { ReleaseFirstSide(e, "triangle1"); }

void ReleaseParallelogramSide(ToolEvent& e) {
    ReleaseFirstSide(e, "skewrect1");
    e.gesture.Vertex[3] = e.gesture.Vertex[0];
}

// The front face replaces its rectangle band (which leaves out the right and
// bottom edges the face has) and is drawn whatever the pen mode: the depth
// band of the next gesture erases it first.
void ReleaseCubeFace(ToolEvent& e) {
    Surface& s = e.Canvas();
    GestureState& g = e.gesture;
    s.SetPenMode(PenMode::NotXor);
    RectangleBand(s, g.StartPoint, g.PrevPoint);
    s.SetPenMode(g.SavedPenMode);
    auto& v = g.Vertex;
    v[0] = g.StartPoint;
    v[2] = e.At();
    v[4] = v[2];
    v[1] = {v[2].x, v[0].y};
    v[3] = {v[0].x, v[2].y};
    CubeOutline(s, g);
    e.canvas.Shape = "cube1";
}

void RegisterVertexFigure(ToolTable& tools, const std::string& name, ToolSteps firstStage,
                          Outline outline, PlaceCorner place) {
    tools.Add(name, std::move(firstStage));
    tools.Add(name + "1", {.move = CornerBandMove(outline, place),
                           .release = CommitOutline(outline, name + "2")});
    tools.Add(name + "2", {.press = GoToStage(name)});
}

}  // namespace

void RegisterVertexTools(ToolTable& tools) {
    RegisterVertexFigure(tools, "triangle", {.release = ReleaseTriangleSide, .band = SideBand},
                         TriangleOutline, PlaceTriangleCorner);
    RegisterVertexFigure(tools, "skewrect", {.release = ReleaseParallelogramSide, .band = SideBand},
                         ParallelogramOutline, PlaceParallelogramCorner);
    RegisterVertexFigure(tools, "cube", {.release = ReleaseCubeFace, .band = RectangleBand},
                         CubeOutline, PlaceCubeDepth);
}

}  // namespace dotsmith
