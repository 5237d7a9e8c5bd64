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

// PBM, PGM and PPM, plain (P1-P3) and raw (P4-P6), samples up to 16 bits.
bool LooksLikeNetpbm(std::span<const uint8_t> bytes);
extern const size_t kLooksLikeNetpbmReads;
Bitmap ReadNetpbm(std::span<const uint8_t> bytes, const FileProgress& progress = {});
// The same, read piece by piece.
DecodedPicture DecodeNetpbm(ByteSource& source, const FileProgress& progress = {});
PictureSize ReadNetpbmSize(std::span<const uint8_t> bytes);
// Binary P6 with a maximum value of 255, straight from the picture's rows.
void WritePpm(const Bitmap& picture, ByteSink& sink, const FileProgress& progress = {});
std::vector<uint8_t> EncodePpm(const Bitmap& picture);

}  // namespace dotsmith
