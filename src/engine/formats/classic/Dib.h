#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "surface/Bitmap.h"
#include "formats/registry/ByteReader.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

// Device-independent bitmaps: the body of BMP files and of icon images.
enum class DibCompression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

struct DibHeader {
    int width = 0;
    int height = 0;  // always positive; topDown tells the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    DibCompression compression = DibCompression::Rgb;
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha of 16- and 32-bit pixels
    Palette palette;
};

// Reads the header at the reader's position with the bit masks and colour
// table that follow it; the reader ends after the colour table.
DibHeader ReadDibHeader(ByteReader& in);

// Decodes the pixels at the reader's position into a bitmap of the header's
// size. Pixels that run-length data skips stay white. With alpha given and an
// alpha mask in the header, it receives one byte per pixel, rows top first.
Bitmap DecodeDibPixels(ByteReader& in, const DibHeader& header, std::vector<uint8_t>* alpha = nullptr);

}  // namespace dotsmith
