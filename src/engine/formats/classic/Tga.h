#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Truevision TGA: colour-mapped, true-colour and grey, raw or run-length,
// any corner of origin. Alpha is ignored: many writers leave garbage there.
bool LooksLikeTga(std::span<const uint8_t> bytes);
// How many leading bytes LooksLikeTga reads, told from those read so far.
size_t LooksLikeTgaReads(std::span<const uint8_t> start);
Bitmap ReadTga(std::span<const uint8_t> bytes);
PictureSize ReadTgaSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
