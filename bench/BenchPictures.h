// The pictures the benchmarks work on, made at run time.
#pragma once
#include <cstdint>

#include "surface/Bitmap.h"

namespace dotsmith {

// Smooth gradients with some grain, so that no routine meets a uniform picture.
inline Bitmap GrainyGradients(int width, int height) {
    Bitmap b = Bitmap::Unfilled(width, height);
    uint32_t grain = 1;
    for (int y = 0; y < height; ++y) {
        uint8_t* p = b.RawScanLine(y);
        for (int x = 0; x < width; ++x, p += 3) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = int(grain >> 28);
            p[0] = uint8_t((x / 16 + noise) & 255);
            p[1] = uint8_t((y / 12 + noise) & 255);
            p[2] = uint8_t(((x + y) / 28 + noise) & 255);
        }
    }
    return b;
}

// Every byte differs from its neighbours in a pattern of stripes: busy
// enough that no codec or copy meets long runs of one value.
inline Bitmap StripedBytes(int width, int height) {
    Bitmap picture = Bitmap::Unfilled(width, height);
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.RawScanLine(y);
        for (int x = 0; x < picture.Width() * 3; ++x) row[x] = uint8_t((x * 7 + y * 3) ^ (x >> 5));
    }
    return picture;
}

}  // namespace dotsmith
