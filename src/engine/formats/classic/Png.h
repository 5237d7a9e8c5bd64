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

constexpr int kFastestPngLevel = 1;
constexpr int kSmallestPngLevel = 12;

struct PngSettings {
    // Deflate's effort, kFastestPngLevel to kSmallestPngLevel. The default is
    // the lowest that packs both photos and flat paintings no larger than the
    // usual tools' defaults, in a fraction of their time; the levels above it
    // buy a percent or two at twice the time and more.
    int compressionLevel = 5;
};

bool LooksLikePng(std::span<const uint8_t> bytes);
extern const size_t kLooksLikePngReads;
// Any PNG, read piece by piece, with the metadata of the chunks before the
// pixels; transparent parts are composed over white.
DecodedPicture DecodePng(ByteSource& source, const FileProgress& progress = {});
// Any PNG; transparent parts are composed over white.
Bitmap ReadPng(std::span<const uint8_t> bytes, const FileProgress& progress = {});
PictureSize ReadPngSize(std::span<const uint8_t> bytes);
// The iCCP profile and the eXIf orientation of the chunks before the pixels.
PictureMetadata ReadPngMetadata(std::span<const uint8_t> bytes);
// 8 bits per channel, RGB, each row filtered as suits it best.
void WritePng(const Bitmap& picture, ByteSink& sink, const PngSettings& settings = {},
              const FileProgress& progress = {});
std::vector<uint8_t> EncodePng(const Bitmap& picture, const PngSettings& settings = {});

}  // namespace dotsmith
