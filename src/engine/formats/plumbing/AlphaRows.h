#pragma once
#include <cstdint>

#include "formats/classic/Palette.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Stores a row of red, green, blue and straight alpha samples as a picture
// row, composed over white.
inline void StoreRgbaRowOverWhite(const uint8_t* rgba, uint8_t* bgr, int width) {
    for (int x = 0; x < width; ++x, rgba += 4, bgr += 3) StorePixel(bgr, OverWhite(rgba[0], rgba[1], rgba[2], rgba[3]));
}

}  // namespace dotsmith
