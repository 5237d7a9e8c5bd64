#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/FileProgress.h"
#include "formats/colour/PictureMetadata.h"
#include "formats/registry/PictureSize.h"

namespace dotsmith {

bool LooksLikeHeif(std::span<const uint8_t> bytes);
// The primary image of a HEIF file (HEIC among them), turned, mirrored and
// cropped as the file says, transparent parts composed over white.
DecodedPicture ReadHeif(std::span<const uint8_t> bytes, const FileProgress& progress = {});
PictureSize ReadHeifSize(std::span<const uint8_t> bytes);

}  // namespace dotsmith
