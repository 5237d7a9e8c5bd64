/*
 * Reads uncompressed 256-colour Animator Pro cel files: a 32-byte header, a 256-entry palette of
 * 6-bit RGB triples, then one byte per pixel, top row first. ReadHeader validates the header
 * through LooksLikeCel and leaves the reader at the palette.
 */
#include "formats/classic/Cel.h"

#include "formats/registry/ByteReader.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

namespace {

constexpr uint16_t kMagic = 0x9119;
constexpr size_t kHeaderSize = 32;

}  // namespace

bool LooksLikeCel(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) return false;
    ByteReader in(bytes, "CEL");
    // Header layout read here: magic, width, height, 4 skipped bytes, then depth and compression.
    const bool magic = in.U16LE() == kMagic;
    const uint16_t width = in.U16LE(), height = in.U16LE();
    in.Skip(4);
    const uint8_t depth = in.U8(), compression = in.U8();
    // Only 8 bits a pixel with compression 0 is accepted, and neither size may be zero.
    return magic && width > 0 && height > 0 && depth == 8 && compression == 0;
}

// LooksLikeCel needs the whole 32-byte header before it can decide.
const size_t kLooksLikeCelReads = kHeaderSize;

namespace {

PictureSize ReadHeader(ByteReader& in, std::span<const uint8_t> bytes) {
    // Anything LooksLikeCel refuses, such as a compressed or other-depth file, fails here with one
    // message.
    if (!LooksLikeCel(bytes)) in.Fail("only uncompressed 256-colour Animator Pro files are read");
    in.Skip(2);
    const int width = in.U16LE(), height = in.U16LE();
    // Jumps past the rest of the header to the palette.
    in.Seek(kHeaderSize);
    return {width, height};
}

}  // namespace

PictureSize ReadCelSize(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "CEL");
    return ReadHeader(in, bytes);
}

Bitmap ReadCel(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "CEL");
    const auto [width, height] = ReadHeader(in, bytes);
    Palette palette(256);
    for (Colour& c : palette) {
        const auto rgb = in.Bytes(3);
        // Each sample is masked to 6 bits (0 to 63) and scaled up to 8 bits.
        c = RGB(ScaleSample(rgb[0] & 63, 6), ScaleSample(rgb[1] & 63, 6), ScaleSample(rgb[2] & 63, 6));
    }
    const auto pixels = in.Bytes(size_t(width) * size_t(height));
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.RawScanLine(y);
        // Row-major indices: pixel (x, y) is byte y × width + x, looked up in the palette.
        for (int x = 0; x < width; ++x) StorePixel(row + 3 * x, palette[pixels[size_t(y) * size_t(width) + size_t(x)]]);
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
