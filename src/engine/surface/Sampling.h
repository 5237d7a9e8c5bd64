#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "surface/Bitmap.h"

namespace dotsmith {

// Fills a block of 24-bit pixels (blue, green, red), one row every stride
// bytes: pixel (i, j) of the block is the bitmap's pixel (columns[i], rows[j]),
// each index within the bitmap. A view of the painting magnified by any
// factor is made this way, its pixels chosen by whoever knows the mapping.
void SamplePixels(const Bitmap& source, std::span<const int> columns, std::span<const int> rows, uint8_t* block,
                  size_t stride);

}  // namespace dotsmith
