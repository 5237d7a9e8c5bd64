#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Encapsulated PostScript with a DOS binary header: we show the TIFF preview
// it carries, as no PostScript interpreter is at hand.
bool LooksLikeEps(std::span<const uint8_t> bytes);
extern const size_t kLooksLikeEpsReads;
Bitmap ReadEps(std::span<const uint8_t> bytes);
PictureSize ReadEpsSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
