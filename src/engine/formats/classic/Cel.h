#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Autodesk Animator Pro CEL and PIC: 256 colours with a 6-bit VGA palette.
bool LooksLikeCel(std::span<const uint8_t> bytes);
extern const size_t kLooksLikeCelReads;
Bitmap ReadCel(std::span<const uint8_t> bytes);
PictureSize ReadCelSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
