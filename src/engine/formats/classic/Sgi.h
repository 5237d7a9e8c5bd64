#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// SGI images: verbatim or run-length, 8 or 16 bits, 1 to 4 channels (grey,
// grey and alpha, RGB, RGBA; alpha is ignored).
bool LooksLikeSgi(std::span<const uint8_t> bytes);
extern const size_t kLooksLikeSgiReads;
Bitmap ReadSgi(std::span<const uint8_t> bytes);
PictureSize ReadSgiSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
