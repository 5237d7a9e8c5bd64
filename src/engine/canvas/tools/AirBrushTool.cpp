// "airbrush": only moves spray, and only once the airbrush's interval has
// passed; neither the press nor a pointer held still sprays.
#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

void AirBrushMove(ToolEvent& e) {
    if (e.canvas.AirBrush.SprayDue()) e.canvas.AirBrush.Spray(e.Canvas(), e.x, e.y);
}

}  // namespace

void RegisterAirBrushTool(ToolTable& tools) { tools.Add("airbrush", {.move = AirBrushMove, .pressure = true}); }

}  // namespace dotsmith
