// "arc", "chord" and "pie": three gestures, the same for the three figures.
// The first drags the bounding box (its last ellipse band stays as a guide),
// the second and third releases give the start and end rays; the third
// erases the guide and draws the figure.
#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

using ArcFigure = void (Surface::*)(int, int, int, int, int, int, int, int);

ToolStep StoreBoxThen(std::string nextStage) {
    return [nextStage = std::move(nextStage)](ToolEvent& e) {
        e.gesture.ArcPts[0] = e.gesture.StartPoint;
        e.gesture.ArcPts[1] = e.At();
        e.canvas.Shape = nextStage;
    };
}

ToolStep StoreStartRayThen(std::string nextStage) {
    return [nextStage = std::move(nextStage)](ToolEvent& e) {
        e.gesture.ArcPts[2] = e.At();
        e.canvas.Shape = nextStage;
    };
}

ToolStep DrawArcFigureThen(ArcFigure figure, std::string nextStage) {
    return [figure, nextStage = std::move(nextStage)](ToolEvent& e) {
        auto& a = e.gesture.ArcPts;
        a[3] = e.At();
        e.canvas.Shape = nextStage;
        Surface& s = e.Canvas();
        s.SetPenMode(PenMode::NotXor);
        EllipseBand(s, a[0], a[1]);
        s.SetPenMode(e.gesture.SavedPenMode);
        (s.*figure)(a[0].x, a[0].y, a[1].x, a[1].y, a[2].x, a[2].y, a[3].x, a[3].y);
    };
}

void RegisterArcFigure(ToolTable& tools, const std::string& name, ArcFigure figure) {
    tools.Add(name, {.release = StoreBoxThen(name + "1"), .band = EllipseBand});
    tools.Add(name + "1", {.release = StoreStartRayThen(name + "2")});
    tools.Add(name + "2", {.release = DrawArcFigureThen(figure, name + "3")});
    tools.Add(name + "3", {.press = GoToStage(name)});
}

}  // namespace

void RegisterArcTools(ToolTable& tools) {
    RegisterArcFigure(tools, "arc", &Surface::Arc);
    RegisterArcFigure(tools, "chord", &Surface::Chord);
    RegisterArcFigure(tools, "pie", &Surface::Pie);
}

}  // namespace dotsmith
