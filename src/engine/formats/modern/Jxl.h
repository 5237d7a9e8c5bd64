#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/FileProgress.h"
#include "formats/colour/PictureMetadata.h"
#include "formats/registry/PictureSize.h"

namespace dotsmith {

bool LooksLikeJxl(std::span<const uint8_t> bytes);
extern const size_t kLooksLikeJxlReads;
// A JPEG XL codestream or container, transparent parts composed over
// white; of an animation, the first frame.
DecodedPicture ReadJxl(std::span<const uint8_t> bytes, const FileProgress& progress = {});
PictureSize ReadJxlSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
