#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Paint Shop Pro images (file version 3 and later): the first raster layer
// over white, 8-bit indexed or grey or 24-bit, raw, run-length or deflated.
bool LooksLikePsp(std::span<const uint8_t> bytes);
extern const size_t kLooksLikePspReads;
Bitmap ReadPsp(std::span<const uint8_t> bytes);
PictureSize ReadPspSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
