// The clone tools: at every move a pen-wide square is copied onto the
// pointer from a source that starts at LastEndPoint (the last right press)
// and moves in parallel with the pointer.
#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "canvas/tools/BrushDiscs.h"
#include "canvas/tools/PictureCopy.h"

namespace dotsmith {

namespace {

// The pen-wide square under the source corner, copied onto the pointer's
// square; clipped to the part whose source lies in the picture.
AreaCopy CloneSquare(const ToolEvent& e) {
    const GestureState& g = e.gesture;
    const int side = e.canvas.Canvas().GetPen().width;
    const Point source{e.x + g.LastEndPoint.x - g.StartPoint.x, e.y + g.LastEndPoint.y - g.StartPoint.y};
    return ClipToPicture(e.canvas.Picture(),
                               {{source.x, source.y, source.x + side, source.y + side}, e.At()});
}

// WorkBitmap := the square of the painting, one to one.
void CopyCloneSquare(TkryDrawImage& canvas, const Rect& square) {
    canvas.WorkBitmap = CopyArea(canvas.Picture(), square);
}

void CloneAllMove(ToolEvent& e) { CopyWithinPicture(e.canvas.Picture(), CloneSquare(e)); }

// Source pixels of the colour the painting has at LastEndPoint now are left
// out; a LastEndPoint off the picture has no colour, and nothing is left out.
void CloneNotTargetMove(ToolEvent& e) {
    const AreaCopy square = CloneSquare(e);
    if (square.source.IsEmpty()) return;
    TkryDrawImage& canvas = e.canvas;
    const Point target = e.gesture.LastEndPoint;
    CopyCloneSquare(canvas, square.source);
    if (canvas.Picture().Contains(target.x, target.y)) {
        canvas.WorkBitmap.SetTransparentColor(canvas.Picture().Pixel(target.x, target.y));
        canvas.WorkBitmap.SetTransparent(true);
    }
    Surface(canvas.Picture()).Draw(square.dest.x, square.dest.y, canvas.WorkBitmap);
    canvas.WorkBitmap.SetTransparent(false);
}

}  // namespace

void RegisterCloneModes(ToolTable& tools) {
    tools.Add("cloneall", {.move = CloneAllMove});
    tools.Add("clonenottarget", {.move = CloneNotTargetMove});
}

}  // namespace dotsmith
