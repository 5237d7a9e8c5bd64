#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "formats/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// PBM, PGM and PPM, plain (P1-P3) and raw (P4-P6), samples up to 16 bits.
bool LooksLikeNetpbm(std::span<const uint8_t> bytes);
Bitmap ReadNetpbm(std::span<const uint8_t> bytes);
PictureSize ReadNetpbmSize(std::span<const uint8_t> bytes);
// Binary P6 with a maximum value of 255.
std::vector<uint8_t> EncodePpm(const Bitmap& picture);

}  // namespace dotsmith
