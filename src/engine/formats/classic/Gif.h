#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// The first frame on the logical screen; transparent and uncovered parts are white.
Bitmap ReadGif(std::span<const uint8_t> bytes);
PictureSize ReadGifSize(std::span<const uint8_t> bytes);
// One GIF89a image with a global colour table of at most 256 colours.
// Refuses an empty picture: a GIF of no pixels is no picture.
std::vector<uint8_t> EncodeGif(const Bitmap& picture);

}  // namespace dotsmith
