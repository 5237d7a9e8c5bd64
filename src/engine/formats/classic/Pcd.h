#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Kodak Photo CD: the 768 x 512 base image, PhotoYCC converted to RGB.
bool LooksLikePcd(std::span<const uint8_t> bytes);
extern const size_t kLooksLikePcdReads;
Bitmap ReadPcd(std::span<const uint8_t> bytes);
PictureSize ReadPcdSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
