#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "formats/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

bool LooksLikePng(std::span<const uint8_t> bytes);
// Any PNG; transparent parts are composed over white.
Bitmap ReadPng(std::span<const uint8_t> bytes);
PictureSize ReadPngSize(std::span<const uint8_t> bytes);
// 8 bits per channel, RGB.
std::vector<uint8_t> EncodePng(const Bitmap& picture);

}  // namespace dotsmith
