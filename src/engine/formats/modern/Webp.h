#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/FileProgress.h"
#include "formats/colour/PictureMetadata.h"
#include "formats/registry/PictureSize.h"

namespace dotsmith {

bool LooksLikeWebp(std::span<const uint8_t> bytes);
extern const size_t kLooksLikeWebpReads;
// Lossy and lossless WebP, transparent parts composed over white; of an
// animation, the first frame.
DecodedPicture ReadWebp(std::span<const uint8_t> bytes, const FileProgress& progress = {});
PictureSize ReadWebpSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
