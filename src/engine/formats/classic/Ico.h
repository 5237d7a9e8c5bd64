#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// The largest image of a Windows icon (or cursor) file, its transparent parts white.
Bitmap ReadIco(std::span<const uint8_t> bytes);
PictureSize ReadIcoSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
