#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "canvas/Bitmap.h"

namespace dotsmith {

bool LooksLikeNetpbm(std::span<const uint8_t> bytes);
Bitmap ReadNetpbm(std::span<const uint8_t> bytes);
// Binary P6 with a maximum value of 255.
std::vector<uint8_t> EncodePpm(const Bitmap& picture);

}  // namespace dotsmith
