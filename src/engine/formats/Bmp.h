#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "formats/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

bool LooksLikeBmp(std::span<const uint8_t> bytes);
// Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits, run-length and bit-field variants.
Bitmap ReadBmp(std::span<const uint8_t> bytes);
PictureSize ReadBmpSize(std::span<const uint8_t> bytes);
// Uncompressed 24-bit, bottom-up rows padded to four bytes.
std::vector<uint8_t> EncodeBmp(const Bitmap& picture);

}  // namespace dotsmith
