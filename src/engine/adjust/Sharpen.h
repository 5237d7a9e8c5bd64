#pragma once
#include "surface/Bitmap.h"

namespace dotsmith {

struct SharpenValues {
    double radius = 1;  // the Gaussian's standard deviation, in pixels
    double amount = 1;  // how much of the difference from the blur is added
    int threshold = 0;  // differences below this many levels are left alone
};

// Unsharp mask: each byte moves away from its Gaussian blur by amount times
// their difference, where that difference reaches threshold. The blur is
// separable, each tap weighing the Gaussian's share over its pixel, reaches
// 3 radii either way, and reads edge pixels beyond the picture's edges. result has source's size and is not source.
void Sharpen(const Bitmap& source, Bitmap& result, const SharpenValues& values);

}  // namespace dotsmith
