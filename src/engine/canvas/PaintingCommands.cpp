/*
 * Implements the whole-painting commands on a TkryDrawImage canvas, plus forms without a canvas
 * that return the new bitmap. Drawing goes through the canvas's Surface, so its copy mode applies.
 * Stretch and FlipOrRotate build the result with Stretched and FlippedOrRotated and then put it
 * into the picture.
 */
#include "canvas/PaintingCommands.h"

#include <string>

#include "core/Error.h"
#include "core/Numbers.h"

namespace dotsmith {

void WhitenPainting(TkryDrawImage& canvas) {
    Surface& s = canvas.Canvas();
    const Rect whole = canvas.Picture().Bounds();
    s.SetCopyMode(CopyMode::Whiteness);
    // Whiteness ignores the source pixels, so copying the picture onto itself fills it white; the
    // copy mode is left at SrcCopy afterwards.
    s.CopyRect(whole, canvas.Picture(), whole);
    s.SetCopyMode(CopyMode::SrcCopy);
}

void PasteAtOrigin(TkryDrawImage& canvas, const Bitmap& pasted) {
    const Bitmap copy = pasted;  // the picture may be what is pasted
    canvas.Canvas().Draw(0, 0, copy);
}

Bitmap Stretched(const Bitmap& picture, int width, int height) {
    Bitmap stretched(width, height);
    Surface(stretched).StretchDraw({0, 0, width, height}, picture);
    return stretched;
}

void Stretch(TkryDrawImage& canvas, int width, int height) {
    canvas.Picture().Assign(Stretched(canvas.Picture(), width, height));
}

namespace {

// The bitmap turned clockwise the given number of quarter turns.
Bitmap TurnedClockwise(const TkryPaintFX& paintFX, Bitmap turned, int quarterTurns) {
    for (int i = 0; i < quarterTurns; ++i) {
        Bitmap next;
        paintFX.RotateClockwise(turned, next);
        turned = std::move(next);
    }
    return turned;
}

}  // namespace

Bitmap FlippedOrRotated(const TkryPaintFX& paintFX, Bitmap picture, std::string_view operation) {
    if (operation == "fliphoriz") {
        paintFX.FlipTopBottom(picture);
        return picture;
    }
    if (operation == "flipvert") {
        paintFX.FlipLeftRight(picture);
        return picture;
    }
    // Counter-clockwise turns are built from clockwise quarter turns: rot90 takes three and rot270
    // takes one.
    if (operation == "rot90") return TurnedClockwise(paintFX, std::move(picture), 3);
    if (operation == "rot180") return TurnedClockwise(paintFX, std::move(picture), 2);
    if (operation == "rot270") return TurnedClockwise(paintFX, std::move(picture), 1);
    throw Error("Unknown flip or rotate operation \"" + std::string(operation) + "\".");
}

void FlipOrRotate(TkryDrawImage& canvas, std::string_view operation) {
    canvas.CaptureWholePicture();
    // picture is taken by value, so WorkBitmap itself is not altered by the flip or turn.
    const Bitmap result = FlippedOrRotated(canvas.PaintFX, canvas.WorkBitmap, operation);
    // Only a quarter turn of a picture whose sides differ changes the size; for example, 200 x 100
    // becomes 100 x 200. The surface is resized before drawing, so nothing is cut off.
    if (result.Width() != canvas.Width() || result.Height() != canvas.Height()) {
        canvas.Canvas().SetSize(result.Width(), result.Height());
    }
    canvas.Canvas().Draw(0, 0, result);
}

void Shear(TkryDrawImage& canvas, int amount) { ApplyShear(canvas.WorkBitmap, amount); }

Rect PrintRectangle(int width, int height) {
    constexpr int kMargin = 200;
    constexpr double kScale = 6.77;
    const auto farEdge = [](int size) {
        // For example, width 100 gives 677, which lies beyond the margin, so the edge is 677.
        // Width 20 gives 135 (rounded from 135.4), which does not lie beyond 200, so the edge
        // becomes 335.
        const int edge = RoundHalfEven(kScale * size);
        return edge > kMargin ? edge : kMargin + edge;
    };
    return {kMargin, kMargin, farEdge(width), farEdge(height)};
}

}  // namespace dotsmith
