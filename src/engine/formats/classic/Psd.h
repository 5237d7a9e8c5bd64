#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Photoshop documents: the merged composite image stored after the layers,
// in bitmap, grey, duotone, indexed, RGB, CMYK, Lab or multichannel mode, 1, 8 or
// 16 bits, raw or PackBits.
bool LooksLikePsd(std::span<const uint8_t> bytes);
extern const size_t kLooksLikePsdReads;
Bitmap ReadPsd(std::span<const uint8_t> bytes);
PictureSize ReadPsdSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
