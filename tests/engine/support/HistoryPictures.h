#pragma once
#include "surface/Bitmap.h"

namespace dotsmith::testing {

// A picture whose every pixel differs from its neighbours, so that any step
// put back in the wrong place shows.
inline Bitmap Pattern(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(x * 9, y * 7, (x ^ y) * 5));
    return b;
}

// The same size and the same pixels.
inline bool Same(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

}  // namespace dotsmith::testing
