#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "formats/registry/FileIO.h"
#include "formats/registry/FileProgress.h"
#include "formats/colour/PictureMetadata.h"
#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

bool LooksLikeBmp(std::span<const uint8_t> bytes);
// Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits, run-length and bit-field variants.
Bitmap ReadBmp(std::span<const uint8_t> bytes);
// The same, read piece by piece.
DecodedPicture DecodeBmp(ByteSource& source, const FileProgress& progress = {});
PictureSize ReadBmpSize(std::span<const uint8_t> bytes);
// Uncompressed 24-bit, bottom-up rows padded to four bytes, straight from the picture's rows.
void WriteBmp(const Bitmap& picture, ByteSink& sink, const FileProgress& progress = {});
std::vector<uint8_t> EncodeBmp(const Bitmap& picture);

}  // namespace dotsmith
