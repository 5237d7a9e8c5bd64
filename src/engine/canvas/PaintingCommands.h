#pragma once
#include <string_view>

#include "canvas/DrawImage.h"

namespace dotsmith {

// The main window's commands that change the whole painting.

// Paints the whole painting white; its size stays.
void WhitenPainting(TkryDrawImage& canvas);
// Draws a bitmap onto the painting with its top-left at (0, 0), under the
// surface's copy mode; what lies beyond the painting is cut off.
void PasteAtOrigin(TkryDrawImage& canvas, const Bitmap& pasted);
// Scales the painting to width x height by nearest pixel; the drawing
// surface keeps its pen and brush.
void Stretch(TkryDrawImage& canvas, int width, int height);
// The picture Stretch makes, for callers without a canvas.
Bitmap Stretched(const Bitmap& picture, int width, int height);
// "fliphoriz" mirrors about the horizontal centre line, "flipvert" about the
// vertical one; "rot90", "rot180" and "rot270" turn counter-clockwise.
// Throws Error for any other operation.
void FlipOrRotate(TkryDrawImage& canvas, std::string_view operation);
// The picture FlipOrRotate makes of picture, for callers without a canvas.
Bitmap FlippedOrRotated(const TkryPaintFX& paintFX, Bitmap picture, std::string_view operation);

// The effects window's Shear, an operation of the canvas: shears its working
// bitmap in place (see ApplyShear).
void Shear(TkryDrawImage& canvas, int amount);

// Where a painting of width x height lands on a printed page, in printer
// pixels: from (200, 200) to 6.77 times its size. A painting too small for
// that to lie beyond the top-left corner keeps its 6.77 scale from there
// instead of being mirrored.
Rect PrintRectangle(int width, int height);

}  // namespace dotsmith
