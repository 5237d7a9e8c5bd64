#pragma once
#include <array>

#include "surface/Bitmap.h"
#include "core/Colour.h"
#include "core/Geometry.h"

namespace dotsmith {

class TkryDrawImage;

// p percent of c1 and the rest of c2, per channel, each part truncated; p is
// taken as |p|, at most 100.
Colour BlendColors(Colour c1, Colour c2, int p);
// The bevel colours of a texture mark: a lighter and a darker tone of col.
Colour LightTone(Colour col);
Colour DarkTone(Colour col);

// The marks a texture repeats in every tile.
enum class TextureMark { Lines, Rects, Ovals, Poly, Curves };

// A drag sets a texture's scale, not its place: its extents give the tile
// size and its length the size of the area each mark's points fall in.
struct TextureScale {
    int tileWidth;
    int tileHeight;
    int markWidth;
    int markHeight;
    friend bool operator==(const TextureScale&, const TextureScale&) = default;
};
TextureScale ScaleOfDrag(Point from, Point to, TextureMark mark);

// Covers the whole picture with the texture, tile by tile, in the canvas's
// current pen colour. The picture is drawn in bands of rows side by side (0:
// one per core on a large picture); pixels, pen and random source end alike
// whatever their number.
void DrawTexture(TkryDrawImage& canvas, Point from, Point to, TextureMark mark, int bands = 0);

// 5 x 5 weights: 1 on the outer ring, 0 inside.
using RingWeights = std::array<int, 25>;
RingWeights RingKernel();
// Every pixel becomes the mean of the 16 pixels on the square ring two
// pixels away from it, the picture's edge pixels standing in beyond it.
void RingBlur(Bitmap& bitmap);

}  // namespace dotsmith
