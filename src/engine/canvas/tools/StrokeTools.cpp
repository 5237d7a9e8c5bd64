#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"

namespace dotsmith {

namespace {

// The press moved the pen to the press point, so the moves join into one polyline.
void FreehandMove(ToolEvent& e) { e.Canvas().LineTo(e.x, e.y); }

}  // namespace

void RegisterStrokeTools(ToolTable& tools) {
    tools.Add("freehand", {.move = FreehandMove});
}

}  // namespace dotsmith
