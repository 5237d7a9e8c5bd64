// The tools that work from the selection "snapshot" takes: "paste" copies
// it plainly, "transcopy" with white as key colour, "pastecolor" and
// "pastecolorx" only the pixels of the brush colour or all but them, and
// "rangemove" and "rangesmear" drag an exclusive-or image of it.
#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "canvas/tools/PictureCopy.h"

namespace dotsmith {

namespace {

void PasteSelection(ToolEvent& e) {
    CopyWithinPicture(e.canvas.Picture(), {SelectionBounds(e.gesture.SelectionRect), e.At()});
}

// A drag with Shift stamps a trail of copies.
void PasteMove(ToolEvent& e) {
    if (e.shift.shift) PasteSelection(e);
}

// WorkBitmap := the selection, with white where it reaches off the picture.
void CaptureSelectionWith(TkryDrawImage& canvas, CopyMode mode) {
    Gesture().WorkCopyMode = mode;
    canvas.ClearWorkBitmap(kWhite);
    canvas.CaptureSelection();
}

// White pixels of the selection are left out under a clear brush, painted
// with the brush (its colour and hatch) under any other.
void TransCopyRelease(ToolEvent& e) {
    TkryDrawImage& canvas = e.canvas;
    CaptureSelectionWith(canvas, CopyMode::SrcCopy);
    const Bitmap& work = canvas.WorkBitmap;
    e.Canvas().BrushCopy({e.x, e.y, e.x + work.Width(), e.y + work.Height()}, work, work.Bounds(), kTransColor);
    e.gesture.Drawing = false;
}

// The filter blackens the pixels that are not to arrive and makes black the
// key colour, so black pixels of the selection never arrive either.
ToolStep PasteFilteredRelease(void (TkryPaintFX::*filter)(Bitmap&, Colour) const) {
    return [filter](ToolEvent& e) {
        TkryDrawImage& canvas = e.canvas;
        CaptureSelectionWith(canvas, CopyMode::SrcCopy);
        (canvas.PaintFX.*filter)(canvas.WorkBitmap, e.Canvas().GetBrush().color);
        Surface(canvas.Picture()).Draw(e.x, e.y, canvas.WorkBitmap);
        canvas.WorkBitmap.SetTransparent(false);
    };
}

// Exclusive-or for this draw only: the canvas's own copy mode stays plain,
// so a later paste, clone or brush is not turned into exclusive-or.
void XorWorkBitmapAt(TkryDrawImage& canvas, Point at) {
    Surface xor_(canvas.Picture());
    xor_.SetCopyMode(CopyMode::SrcInvert);
    xor_.Draw(at.x, at.y, canvas.WorkBitmap);
}

// WorkBitmap holds the selection inverted: over white its image shows the
// selection's own colours.
void RangePress(ToolEvent& e) {
    CaptureSelectionWith(e.canvas, CopyMode::SrcInvert);
    XorWorkBitmapAt(e.canvas, e.At());
}

// Drawing the image again where the last move put it takes it off.
void RangeMoveMove(ToolEvent& e) {
    XorWorkBitmapAt(e.canvas, e.gesture.PrevPoint);
    XorWorkBitmapAt(e.canvas, e.At());
}

void RangeSmearMove(ToolEvent& e) { XorWorkBitmapAt(e.canvas, e.At()); }

}  // namespace

void RegisterPasteModes(ToolTable& tools) {
    tools.Add("paste", {.move = PasteMove, .release = PasteSelection});
    tools.Add("transcopy", {.release = TransCopyRelease});
    tools.Add("pastecolor", {.release = PasteFilteredRelease(&TkryPaintFX::KeepOnlyColor)});
    tools.Add("pastecolorx", {.release = PasteFilteredRelease(&TkryPaintFX::RemoveColor)});
    tools.Add("rangemove", {.press = RangePress, .move = RangeMoveMove});
    tools.Add("rangesmear", {.press = RangePress, .move = RangeSmearMove});
}

}  // namespace dotsmith
