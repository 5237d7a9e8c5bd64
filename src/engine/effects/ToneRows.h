#pragma once
// The row loops of the tone effects that touch every byte of a picture.
// Where the processor has AVX-512 with byte permutes they run 64 pixels at a
// time; those versions give exactly the bytes of the plain loops, which also
// finish every row's last pixels.
#include <array>
#include <cstdint>

#include "surface/Bitmap.h"

namespace dotsmith {

using ByteTable = std::array<uint8_t, 256>;
// One table per byte of a pixel, in row order: blue, green, red.
using PixelTables = std::array<ByteTable, 3>;

// Each byte of width pixels through its channel's table; in may equal out.
void MapRow(const uint8_t* in, uint8_t* out, int width, const PixelTables& tables);

// Each byte of source through its channel's table into destination, which
// has source's size and may be source itself, in bands of rows on the cores.
void MapPicture(const Bitmap& source, Bitmap& destination, const PixelTables& tables);

// Inverts the pixels whose channel mean (b + g + r) div 3 exceeds threshold
// and copies the others; in may equal out.
void SolarizeRow(const uint8_t* in, uint8_t* out, int width, int threshold);

// Moves each channel c to mean + (amount * (c - mean)) div 255, clamped to a byte.
void SaturateRow(uint8_t* row, int width, int amount);

}  // namespace dotsmith
