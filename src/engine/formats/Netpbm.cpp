/*
 * Reads binary P6 pictures whose maximum value is at most 255, and writes P6 with a maximum of
 * 255. ReadHeaderNumber walks the text header one byte at a time. ReadNetpbm rescales each sample
 * to 0–255 and stores each pixel's three samples in reverse order. EncodePpm reverses them back.
 */
#include "formats/Netpbm.h"

#include <cctype>
#include <string>

#include "formats/ByteReader.h"

namespace dotsmith {

namespace {

// Skips white space and '#' comments, then reads a decimal number.
int ReadHeaderNumber(ByteReader& in) {
    uint8_t c = in.U8();
    // A '#' starts a comment that runs to the end of its line; the newline that ends it is then
    // consumed as white space.
    while (std::isspace(c) || c == '#') {
        if (c == '#') {
            while (c != '\n' && c != '\r') c = in.U8();
        }
        c = in.U8();
    }
    if (!std::isdigit(c)) in.Fail("bad header");
    int64_t value = 0;
    // The byte that ends the number is consumed too, so after maxValue the raster starts at the
    // very next byte.
    while (std::isdigit(c)) {
        value = value * 10 + (c - '0');
        // Checked at every digit, so the int64_t never overflows and the final cast to int always
        // fits.
        if (value > INT32_MAX) in.Fail("bad header");
        // A number that ends the data stops here instead of failing on a read past the end.
        if (in.Remaining() == 0) break;
        c = in.U8();
    }
    return int(value);
}

}  // namespace

bool LooksLikeNetpbm(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6';
}

Bitmap ReadNetpbm(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "Netpbm");
    if (!LooksLikeNetpbm(bytes) || bytes[1] != '6') in.Fail("only binary P6 pictures are read");
    in.Skip(2);
    const int width = ReadHeaderNumber(in);
    const int height = ReadHeaderNumber(in);
    const int maxValue = ReadHeaderNumber(in);
    if (width <= 0 || height <= 0) in.Fail("bad picture size");
    if (maxValue <= 0 || maxValue > 255) in.Fail("only 8-bit samples are read");
    CheckPictureSize(width, height);
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        const auto src = in.Bytes(size_t(width) * 3);
        uint8_t* row = picture.RawScanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Rounds to the nearest step. With maxValue 15, sample 15 gives (3825 + 7) / 15 =
                // 255 and sample 7 gives 1792 / 15 = 119.
                row[3 * x + 2 - c] = uint8_t((src[3 * x + c] * 255 + maxValue / 2) / maxValue);
            }
        }
    }
    picture.SetModified(false);
    return picture;
}

std::vector<uint8_t> EncodePpm(const Bitmap& picture) {
    const std::string header =
        "P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n";
    std::vector<uint8_t> out(header.begin(), header.end());
    // RowBytes per row is at least the three bytes per pixel pushed, so the loop does not
    // reallocate.
    out.reserve(header.size() + picture.RowBytes() * size_t(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            out.push_back(row[3 * x + 2]);
            out.push_back(row[3 * x + 1]);
            out.push_back(row[3 * x]);
        }
    }
    return out;
}

}  // namespace dotsmith
