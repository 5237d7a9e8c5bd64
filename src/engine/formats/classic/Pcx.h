#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// ZSoft PCX: monochrome, CGA, EGA bit planes, 256-colour and 24-bit.
bool LooksLikePcx(std::span<const uint8_t> bytes);
extern const size_t kLooksLikePcxReads;
Bitmap ReadPcx(std::span<const uint8_t> bytes);
PictureSize ReadPcxSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
