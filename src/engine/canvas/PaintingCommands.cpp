#include "canvas/PaintingCommands.h"

#include <string>

#include "core/Error.h"
#include "core/Numbers.h"

namespace dotsmith {

void WhitenPainting(TkryDrawImage& canvas) {
    Surface& s = canvas.Canvas();
    const Rect whole = canvas.Picture().Bounds();
    s.SetCopyMode(CopyMode::Whiteness);
    s.CopyRect(whole, canvas.Picture(), whole);
    s.SetCopyMode(CopyMode::SrcCopy);
}

void PasteAtOrigin(TkryDrawImage& canvas, const Bitmap& pasted) {
    const Bitmap copy = pasted;  // the picture may be what is pasted
    canvas.Canvas().Draw(0, 0, copy);
}

void Stretch(TkryDrawImage& canvas, int width, int height) {
    Bitmap stretched(width, height);
    Surface(stretched).StretchDraw({0, 0, width, height}, canvas.Picture());
    canvas.Picture().Assign(stretched);
}

namespace {

// The working bitmap turned clockwise the given number of quarter turns.
Bitmap TurnedClockwise(TkryDrawImage& canvas, int quarterTurns) {
    Bitmap turned = canvas.WorkBitmap;
    for (int i = 0; i < quarterTurns; ++i) {
        Bitmap next;
        canvas.PaintFX.RotateClockwise(turned, next);
        turned = std::move(next);
    }
    return turned;
}

}  // namespace

void FlipOrRotate(TkryDrawImage& canvas, std::string_view operation) {
    canvas.CaptureWholePicture();
    Bitmap result;
    if (operation == "fliphoriz") {
        canvas.PaintFX.FlipTopBottom(canvas.WorkBitmap);
        result = canvas.WorkBitmap;
    } else if (operation == "flipvert") {
        canvas.PaintFX.FlipLeftRight(canvas.WorkBitmap);
        result = canvas.WorkBitmap;
    } else if (operation == "rot90") {
        result = TurnedClockwise(canvas, 3);
    } else if (operation == "rot180") {
        result = TurnedClockwise(canvas, 2);
    } else if (operation == "rot270") {
        result = TurnedClockwise(canvas, 1);
    } else {
        throw Error("Unknown flip or rotate operation \"" + std::string(operation) + "\".");
    }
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
        const int edge = RoundHalfEven(kScale * size);
        return edge > kMargin ? edge : kMargin + edge;
    };
    return {kMargin, kMargin, farEdge(width), farEdge(height)};
}

}  // namespace dotsmith
