#pragma once
// Gradient lines drawn straight into a bitmap: the gradient brush lays them
// under the pointer and the gradient figures build discs and blocks of them.
#include "core/Colour.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Row `row` from `from` to `to` (either order; the colours keep theirs) runs
// from c1 + s to c2 + s, s being the per-pixel step; the pixels just beyond
// both ends are then smoothed. Whatever lies outside the bitmap is skipped.
void GradientRow(Bitmap& bitmap, int row, int from, int to, Colour c1, Colour c2);
// The same down column `column`.
void GradientColumn(Bitmap& bitmap, int column, int from, int to, Colour c1, Colour c2);
// Each channel of (x, y) becomes the sum of its four neighbours' shifted
// right by 2; pixels on or beyond the bitmap's edge are left alone.
void SmoothPixel(Bitmap& bitmap, int x, int y);

// A filled ellipse about (cx, cy) with radii rx and ry, each row a gradient
// line from a at its left end to b at its right end.
void GradientEllipse(Bitmap& bitmap, int cx, int rx, int cy, int ry, Colour a, Colour b);
// The same gradient line from x1 to x2 on every row from firstRow to lastRow.
void GradientBlock(Bitmap& bitmap, int x1, int x2, int firstRow, int lastRow, Colour a, Colour b);

}  // namespace dotsmith
