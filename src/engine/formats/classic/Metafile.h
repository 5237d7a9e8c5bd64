#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Windows metafiles rendered at their natural size on white: WMF (with or
// without the placeable header) and EMF. Text and records we do not know
// are skipped.
Bitmap ReadMetafile(std::span<const uint8_t> bytes);
PictureSize ReadMetafileSize(std::span<const uint8_t> bytes);
Bitmap ReadWmf(std::span<const uint8_t> bytes);
Bitmap ReadEmf(std::span<const uint8_t> bytes);
PictureSize ReadWmfSize(std::span<const uint8_t> bytes);
PictureSize ReadEmfSize(std::span<const uint8_t> bytes);
bool LooksLikeEmf(std::span<const uint8_t> bytes);

}  // namespace dotsmith
