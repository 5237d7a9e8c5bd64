#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/FileIO.h"
#include "formats/registry/FileProgress.h"
#include "formats/colour/PictureMetadata.h"
#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Baseline and progressive JPEG in grey, YCbCr, RGB, CMYK and YCCK, read
// piece by piece and turned upright as its EXIF orientation says while it
// decodes; the metadata given with it holds the ICC profile.
DecodedPicture DecodeJpeg(ByteSource& source, const FileProgress& progress = {});
// The same from a file held in memory.
DecodedPicture ReadJpeg(std::span<const uint8_t> bytes, const FileProgress& progress = {});
PictureSize ReadJpegSize(std::span<const uint8_t> bytes);
// The EXIF orientation and the ICC profile of the header.
PictureMetadata ReadJpegMetadata(std::span<const uint8_t> bytes);

}  // namespace dotsmith
