#pragma once
#include <cstdint>
#include <span>

#include "formats/FileIO.h"
#include "formats/FileProgress.h"
#include "formats/PictureMetadata.h"
#include "formats/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Baseline and progressive JPEG, read piece by piece, with the metadata of
// its header.
DecodedPicture DecodeJpeg(ByteSource& source, const FileProgress& progress = {});
// Baseline and progressive JPEG in grey, YCbCr, RGB, CMYK and YCCK.
Bitmap ReadJpeg(std::span<const uint8_t> bytes, const FileProgress& progress = {});
PictureSize ReadJpegSize(std::span<const uint8_t> bytes);
// The EXIF orientation and the ICC profile of the header.
PictureMetadata ReadJpegMetadata(std::span<const uint8_t> bytes);

}  // namespace dotsmith
