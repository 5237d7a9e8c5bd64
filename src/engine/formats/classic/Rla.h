#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Wavefront RLA: run-length scanlines of the active window, 8 or 16 bits,
// grey or RGB (matte and auxiliary channels are ignored).
bool LooksLikeRla(std::span<const uint8_t> bytes);
extern const size_t kLooksLikeRlaReads;
Bitmap ReadRla(std::span<const uint8_t> bytes);
PictureSize ReadRlaSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
