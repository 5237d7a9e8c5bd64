#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/FileIO.h"
#include "formats/registry/FileProgress.h"
#include "formats/colour/PictureMetadata.h"
#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

bool LooksLikeTiff(std::span<const uint8_t> bytes);
extern const size_t kLooksLikeTiffReads;
// The first image of a TIFF file read piece by piece, with its ICC profile;
// progress hears of each band of rows.
DecodedPicture DecodeTiff(ByteSource& source, const FileProgress& progress = {});
// The first image of a TIFF file, in any photometric and compression libtiff
// knows, CCITT fax included; transparent parts are composed over white.
Bitmap ReadTiff(std::span<const uint8_t> bytes);
PictureSize ReadTiffSize(std::span<const uint8_t> bytes);
// The ICC profile of the first image.
PictureMetadata ReadTiffMetadata(std::span<const uint8_t> bytes);

}  // namespace dotsmith
