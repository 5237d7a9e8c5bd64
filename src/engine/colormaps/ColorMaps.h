#pragma once
#include "surface/Bitmap.h"

namespace dotsmith {

// The three colour pictures the colour map offers.
// Hue from left to right (red, magenta, blue, cyan, green, yellow, red);
// rows 75 and 76 saturated, fading to white above and to black below.
Bitmap DefaultColorMap();
// Bilinear blend of red, blue, yellow and cyan corners.
Bitmap AmbientColorMap();
// A colour wheel on black: red at the top, turning through yellow, green,
// cyan, blue and magenta clockwise; grey at the centre; a bevelled rim.
Bitmap CircularColorMap();

}  // namespace dotsmith
