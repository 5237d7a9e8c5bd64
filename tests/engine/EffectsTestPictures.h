#pragma once
// Small pictures and pixel readers shared by the effects tests.
#include <cstdint>
#include <utility>

#include "surface/Bitmap.h"
#include "core/Colour.h"

namespace dotsmith::pictures {

inline Bitmap Uniform(int width, int height, Colour colour) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.SetPixel(x, y, colour);
    return b;
}

// Every pixel different from its neighbours in every channel.
inline Bitmap Varied(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.SetPixel(x, y, RGB(x * 37 + y * 11, x * 7 + y * 53, x * y * 13 + 5));
    return b;
}

// A grey picture from rows of values.
template <size_t W, size_t H>
Bitmap Greys(const int (&values)[H][W]) {
    Bitmap b{int(W), int(H)};
    for (size_t y = 0; y < H; ++y)
        for (size_t x = 0; x < W; ++x) b.SetPixel(int(x), int(y), RGB(values[y][x], values[y][x], values[y][x]));
    return b;
}

// Byte `channel` (0 blue, 1 green, 2 red) of pixel (x, y).
inline int ByteAt(const Bitmap& b, int x, int y, int channel) {
    return std::as_const(b).ScanLine(y)[x * 3 + channel];
}

inline int GreyAt(const Bitmap& b, int x, int y) { return ByteAt(b, x, y, 0); }

inline bool SamePicture(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

}  // namespace dotsmith::pictures
