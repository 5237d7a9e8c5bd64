#pragma once
// The helpers Twist and Fisheye share, in 32-bit floats as those routines are.
#include <cstdint>

#include "surface/Bitmap.h"

namespace dotsmith {

// The angle of the vector (dx, dy): pi/2 straight down, -pi/2 straight up
// (and for the zero vector), atan(dy/dx) otherwise, turned by pi on the left.
float PolarAngle(float dx, float dy);

// Writes the three bytes of the source's colour at the fractional point
// (fx, fy), blended from four pixels. Beyond an edge the picture repeats, so a
// point just past the last column blends in column 0. A point that is not
// finite reads as (0, 0). The source must hold at least one pixel.
void SampleWrapped(const Bitmap& source, float fx, float fy, uint8_t* pixel);

}  // namespace dotsmith
