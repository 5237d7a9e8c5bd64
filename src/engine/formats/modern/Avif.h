#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/FileProgress.h"
#include "formats/colour/PictureMetadata.h"
#include "formats/registry/PictureSize.h"

namespace dotsmith {

bool LooksLikeAvif(std::span<const uint8_t> bytes);
// Any depth and chroma libavif decodes, transparent parts composed over
// white; of an image sequence, the first frame.
DecodedPicture ReadAvif(std::span<const uint8_t> bytes, const FileProgress& progress = {});
PictureSize ReadAvifSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
