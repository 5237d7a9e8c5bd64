#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "selection/SelectionEdits.h"

namespace dotsmith {

namespace {

// Picks once into the brush (Alt: the mean of the pixels 5 to either side),
// then leaves no tool selected. A release outside the picture picks the
// nearest pixel of its edge rather than a colour that does not exist.
void ReleasePaintPick(ToolEvent& e) {
    const Bitmap& picture = e.canvas.Picture();
    const Colour picked = e.shift.alt
                              ? MixColors(picture.NearestPixel(e.x - 5, e.y), picture.NearestPixel(e.x + 5, e.y))
                              : picture.NearestPixel(e.x, e.y);
    e.Canvas().SetBrushColor(picked);
    e.canvas.FireColorPicked(e.Canvas().GetBrush().color);
    e.canvas.Shape.clear();
}

// Alt fills up to the pen colour; otherwise the clicked colour's area is
// filled. Shift, or the canvas's switch, fills every match in the picture.
// With pixels selected, only those change, blended by the selection.
void ReleaseFloodFill(ToolEvent& e) {
    Surface& s = e.Canvas();
    const FillMatch match{.tolerance = e.canvas.FillTolerance,
                          .everywhere = e.canvas.FillEveryMatch || e.shift.shift};
    const SelectionMask* clip = e.canvas.FillClip();
    const Bitmap unfilled = clip ? e.canvas.Picture() : Bitmap();
    if (e.shift.alt) {
        s.FloodFill(e.x, e.y, s.GetPen().color, FloodFillMode::Border, match);
    } else {
        s.FloodFill(e.x, e.y, s.Pixel(e.x, e.y), FloodFillMode::Surface, match);
    }
    if (clip) KeepChangeInside(e.canvas.Picture(), unfilled, *clip);
}

void PressSnapshot(ToolEvent& e) {
    Surface& s = e.Canvas();
    e.gesture.SavedBrushStyle = s.GetBrush().style;
    s.SetBrushStyle(BrushStyle::Clear);
    e.gesture.SavedPenWidth = s.GetPen().width;
    s.SetPenWidth(1);
}

// Erases the last band and stores the rectangle exactly as dragged.
void ReleaseSnapshot(ToolEvent& e) {
    Surface& s = e.Canvas();
    GestureState& g = e.gesture;
    s.SetPenMode(PenMode::NotXor);
    DottedRectangleBand(s, g.StartPoint, e.At());
    g.SelectionRect = {g.StartPoint.x, g.StartPoint.y, e.x, e.y};
    s.SetBrushStyle(g.SavedBrushStyle);
    s.SetPenWidth(g.SavedPenWidth);
    e.canvas.Shape.clear();
}

}  // namespace

void RegisterPickFillSelectTools(ToolTable& tools) {
    tools.Add("paintpick", {.release = ReleasePaintPick});
    tools.Add("floodfill", {.release = ReleaseFloodFill});
    tools.Add("snapshot",
              {.press = PressSnapshot, .release = ReleaseSnapshot, .band = DottedRectangleBand});
}

}  // namespace dotsmith
