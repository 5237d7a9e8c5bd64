#pragma once
#include <cstdint>
#include <span>

#include "surface/Bitmap.h"

namespace dotsmith {

// Converts the picture's colours from those the ICC profile describes to
// sRGB. Returns false, leaving the picture untouched, when the profile is
// damaged or is not one of RGB colours.
bool ConvertToSrgb(Bitmap& picture, std::span<const uint8_t> iccProfile);

}  // namespace dotsmith
