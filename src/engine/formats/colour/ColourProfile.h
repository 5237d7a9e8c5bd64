#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "surface/Bitmap.h"

namespace dotsmith {

// Converts the picture's colours from those the ICC profile describes to
// sRGB. Returns false, leaving the picture untouched, when the profile is
// damaged or is not one of RGB colours.
bool ConvertToSrgb(Bitmap& picture, std::span<const uint8_t> iccProfile);

// An ICC profile for the colours that AVIF and HEIF files name by code
// points instead of a profile: the colour primaries and the transfer
// characteristics of ITU-T H.273. None when they are sRGB's or unspecified,
// or name primaries or a transfer not known here: among those are the
// high-dynamic-range transfers (PQ, HLG), whose pictures are shown as
// decoded to 8 bits, untouched.
std::vector<uint8_t> ProfileOfCodePoints(int primaries, int transfer);

}  // namespace dotsmith
