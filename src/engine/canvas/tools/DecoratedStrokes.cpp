// Freehand strokes with a decoration, drawn move by move while dragging:
// "waveline", "fastwaveline" and "colorwaveline" (plain freehand strokes),
// "borderwaveline" (the stroke and its point reflection through the centre)
// and "decoline" (a line with a rim in the pen's complementary colour).
#include <stdexcept>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

void BorderWaveMove(ToolEvent& e) {
    const Point prev = e.gesture.PrevPoint;
    const int width = e.canvas.Width(), height = e.canvas.Height();
    Surface& s = e.Canvas();
    LineBand(s, prev, e.At());
    LineBand(s, {width - prev.x, height - prev.y}, {width - e.x, height - e.y});
}

// The line in the pen colour, then a line twice as wide that masks the pen
// colour out: where both fall the core turns black, the rim takes the
// complement of the pen colour.
void DecoLineMove(ToolEvent& e) {
    Surface& s = e.Canvas();
    const int width = s.GetPen().width;
    s.SetPenColor(e.gesture.PressPenColor);
    s.SetPenMode(PenMode::Copy);
    LineBand(s, e.gesture.PrevPoint, e.At());
    s.SetPenWidth(2 * width);
    s.SetPenMode(PenMode::MaskNotPen);
    LineBand(s, e.gesture.PrevPoint, e.At());
    s.SetPenWidth(width);
    s.SetPenMode(PenMode::Copy);
}

}  // namespace

void RegisterDecoratedStrokes(ToolTable& tools) {
    const ToolSteps* freehand = tools.Find("freehand");
    if (!freehand) throw std::logic_error("the decorated strokes need \"freehand\" registered first");
    for (const char* name : {"waveline", "fastwaveline", "colorwaveline"}) tools.Add(name, *freehand);
    tools.Add("borderwaveline", {.move = BorderWaveMove});
    tools.Add("decoline", {.move = DecoLineMove});
}

}  // namespace dotsmith
