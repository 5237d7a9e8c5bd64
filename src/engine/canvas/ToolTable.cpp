/*
 * Builds the single table of all tools and the shared rubber-band helpers the tool families use.
 * BuildTools runs every family's registration once, on the first call to Tools(), and each Add
 * checks the name against the fixed release order and against earlier names. Band helpers draw in
 * not-xor, so drawing a band twice takes it off; GestureState's StartPoint, PrevPoint and
 * SavedPenMode carry the band between events.
 */
#include "canvas/ToolTable.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"

namespace dotsmith {

namespace {

// The order in which a release tests the tools. Later stages of a
// multi-stage figure come before earlier ones, so a release that advances a
// stage does not run the next stage's release as well; "bezier3" after
// "bezier2" is the one place where it does.
constexpr auto kReleaseOrder = std::to_array<std::string_view>({
    "zoombrush", "transcopy", "cube1", "texlines", "texovals", "blurovals", "texcurves",
    "blurcurves", "texpoly", "blurpoly", "texrects", "blurrects", "blurlines", "cube",
    "interprect", "intercolumn", "intersphere", "multisphere", "dropletsphere", "wavesphere",
    "risingwavesphere", "rectangle", "maze", "roundrect", "blocks", "star", "spiral", "ellipse",
    "globe", "chord2", "chord1", "chord", "arc2", "arc1", "arc", "pie2", "pie1", "pie",
    "skewrect1", "skewrect", "triangle1", "triangle", "decobar", "decooval", "polyline",
    "polygon", "line", "spiro", "cone", "bezier2", "bezier1", "bezier", "bezier3", "floodfill",
    "snapshot", "bars", "border", "paste", "pastecolor", "pastecolorx", "zoomkeepbrush",
    "paintpick",
});

// Linear search over the fixed list: "bezier2" gives 49 and "bezier3" gives 52; a name outside the
// list gives -1.
int RankInReleaseOrder(std::string_view name) {
    const auto it = std::find(kReleaseOrder.begin(), kReleaseOrder.end(), name);
    return it == kReleaseOrder.end() ? -1 : int(it - kReleaseOrder.begin());
}

// Any logic_error thrown by Add inside a registration propagates out of Tools(), so a bad or
// repeated name shows up the first time the table is built.
ToolTable BuildTools() {
    ToolTable tools;
    RegisterStrokeTools(tools);
    RegisterLineTools(tools);
    RegisterPickFillSelectTools(tools);
    RegisterShapeTools(tools);
    RegisterVertexTools(tools);
    RegisterArcTools(tools);
    RegisterBezierTools(tools);
    RegisterRadialTools(tools);
    RegisterFigureGenerators(tools);
    RegisterGradientBarTools(tools);
    RegisterDecoratedStrokes(tools);
    RegisterTextureTools(tools);
    RegisterBlurTools(tools);
    RegisterLensBrushes(tools);
    RegisterStretchZoomBrushes(tools);
    RegisterPixelBrushes(tools);
    RegisterGradientBrushes(tools);
    RegisterGradientFigures(tools);
    RegisterMirrorModes(tools);
    RegisterCloneModes(tools);
    RegisterPasteModes(tools);
    RegisterAirBrushTool(tools);
    return tools;
}

}  // namespace

Surface& ToolEvent::Canvas() { return canvas.Canvas(); }

void ToolTable::Add(const std::string& name, ToolSteps steps) {
    // Checked before inserting, so a rejected tool never enters the table.
    if (steps.release && RankInReleaseOrder(name) < 0) {
        throw std::logic_error("tool \"" + name + "\" has a release step but no release rank");
    }
    // emplace keeps the first entry and reports false for a name already present.
    if (!tools_.emplace(name, std::move(steps)).second) {
        throw std::logic_error("tool \"" + name + "\" registered twice");
    }
}

const ToolSteps* ToolTable::Find(const std::string& name) const {
    const auto it = tools_.find(name);
    return it == tools_.end() ? nullptr : &it->second;
}

// Names come in the unordered_map's iteration order, which is unspecified.
std::vector<std::string> ToolTable::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : tools_) names.push_back(entry.first);
    return names;
}

// A tool whose name is ranked but whose release step is empty still gets -1.
int ToolTable::ReleaseRank(const std::string& name) const {
    const ToolSteps* steps = Find(name);
    return steps && steps->release ? RankInReleaseOrder(name) : -1;
}

const ToolTable& Tools() {
    // Built on the first call; if BuildTools throws, the static stays uninitialised and the next
    // call tries again.
    static const ToolTable tools = BuildTools();
    return tools;
}

void LineBand(Surface& s, Point from, Point to) {
    s.MoveTo(from.x, from.y);
    s.LineTo(to.x, to.y);
}

void RectangleBand(Surface& s, Point from, Point to) { s.Rectangle(from.x, from.y, to.x, to.y); }

void EllipseBand(Surface& s, Point from, Point to) { s.Ellipse(from.x, from.y, to.x, to.y); }

void MoveBand(ToolEvent& e, const BandFigure& band) {
    Surface& s = e.Canvas();
    s.SetPenMode(PenMode::NotXor);
    // Redrawing the band to PrevPoint in not-xor takes the previous band off before the new one is
    // drawn.
    band(s, e.gesture.StartPoint, e.gesture.PrevPoint);
    band(s, e.gesture.StartPoint, e.At());
}

void EraseBand(ToolEvent& e, const BandFigure& band, Point to) {
    Surface& s = e.Canvas();
    s.SetPenMode(PenMode::NotXor);
    // Drawn once in not-xor, which removes a band already drawn to the same `to`.
    band(s, e.gesture.StartPoint, to);
    s.SetPenMode(e.gesture.SavedPenMode);
}

ToolStep GoToStage(std::string stage) {
    // The stage is moved into the closure, so the step owns its own string.
    return [stage = std::move(stage)](ToolEvent& e) { e.canvas.Shape = stage; };
}

// The band leaves the pen solid, whatever style it had before.
void DottedRectangleBand(Surface& s, Point from, Point to) {
    s.SetPenStyle(PenStyle::Dot);
    s.Rectangle(from.x, from.y, to.x, to.y);
    s.SetPenStyle(PenStyle::Solid);
}

}  // namespace dotsmith
