#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "canvas/GestureState.h"
#include "canvas/Pointer.h"
#include "surface/Surface.h"

namespace dotsmith {

class TkryDrawImage;

// One pointer event as a tool step sees it.
struct ToolEvent {
    TkryDrawImage& canvas;
    GestureState& gesture;
    MouseButton button;
    ShiftState shift;
    int x;
    int y;

    Point At() const { return {x, y}; }
    Surface& Canvas();
    // An outline tool draws its final figure at the release only when the
    // pen mode was not not-xor: otherwise the last rubber band already is it.
    bool CommitsOutline() const { return gesture.SavedPenMode != PenMode::NotXor; }
};

using ToolStep = std::function<void(ToolEvent&)>;
// A figure drawn between two points: the rubber band of a tool.
using BandFigure = std::function<void(Surface&, Point from, Point to)>;

// What a tool does at each pointer event. Empty steps do nothing.
struct ToolSteps {
    ToolStep press;
    // Runs for moves while a gesture is open; when empty and band is set, the
    // move erases the band drawn to PrevPoint and draws it to the pointer.
    ToolStep move;
    ToolStep release;
    // The tool's part of a right press (ending a multi-click figure).
    ToolStep rightPress;
    BandFigure band;
    // The move draws with the pen's or the airbrush's width or density, and
    // so takes a tablet pen's pressure.
    bool pressure = false;
};

// The tools by name. Release steps are ranked by a fixed order: when a
// release step advances Shape to a stage whose release ranks later (only a
// finished Bezier does: "bezier2" -> "bezier3"), that stage's release runs in
// the same release too ("bezier3" -> "bezier").
class ToolTable {
public:
    // Throws std::logic_error when a release step is given for a name the
    // release order does not know, or a name is added twice.
    void Add(const std::string& name, ToolSteps steps);
    const ToolSteps* Find(const std::string& name) const;
    std::vector<std::string> Names() const;
    // Position in the release order, -1 for a tool without a release step.
    int ReleaseRank(const std::string& name) const;

private:
    std::unordered_map<std::string, ToolSteps> tools_;
};

// Every tool of the program.
const ToolTable& Tools();

// Rubber-band figures shared by several tool families.
void LineBand(Surface& s, Point from, Point to);
void RectangleBand(Surface& s, Point from, Point to);
void EllipseBand(Surface& s, Point from, Point to);
void DottedRectangleBand(Surface& s, Point from, Point to);

// A band's move: in not-xor, the band drawn to PrevPoint is drawn again
// (which takes it off) and then drawn to the pointer.
void MoveBand(ToolEvent& e, const BandFigure& band);
// Takes the band from StartPoint to `to` off the picture, then goes back to
// the pen mode the release draws its figure in.
void EraseBand(ToolEvent& e, const BandFigure& band, Point to);

// A step that only moves a multi-stage figure to another stage: the press
// that starts a finished figure over, and the releases that just advance.
ToolStep GoToStage(std::string stage);

}  // namespace dotsmith
