/*
 * Reads a Windows icon or cursor file into one Bitmap by choosing the directory entry with the
 * most pixels and decoding its bytes either as an embedded PNG or as a headerless DIB.
 * LargestImage walks the directory and returns just that image's span. A DIB then goes through
 * ReadIconDibHeader, the shared DIB pixel decoder and WhitenTransparentParts, in that order,
 * because the AND mask follows the colour pixels in the same reader. ReadIcoSize takes the same
 * route but stops after the header, so it never decodes pixels.
 */
#include "formats/classic/Ico.h"

#include <algorithm>

#include "formats/registry/ByteReader.h"
#include "formats/classic/Dib.h"
#include "formats/classic/Png.h"

namespace dotsmith {

namespace {

// One directory entry, with width and height already widened so that a stored 0 reads as 256.
struct IconEntry {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

IconEntry ReadEntry(ByteReader& in) {
    IconEntry entry;
    entry.width = in.U8();
    entry.height = in.U8();
    in.Skip(4);  // colour count, reserved, planes
    entry.bitsPerPixel = in.U16LE();
    entry.size = in.U32LE();
    entry.offset = in.U32LE();
    // A size byte of 0 means 256.
    if (entry.width == 0) entry.width = 256;
    if (entry.height == 0) entry.height = 256;
    return entry;
}

// Orders entries by pixel area and breaks ties by bit depth: 48x48 at 8 bits (2304 pixels) beats
// 32x32 at 32 bits (1024 pixels), and of two 32x32 entries the deeper one wins.
bool IsLarger(const IconEntry& a, const IconEntry& b) {
    const int areaA = a.width * a.height, areaB = b.width * b.height;
    return areaA != areaB ? areaA > areaB : a.bitsPerPixel > b.bitsPerPixel;
}

// Paints white where the alpha channel (if it says anything) or else the
// AND mask marks the picture transparent.
void WhitenTransparentParts(ByteReader& in, const DibHeader& header, const std::vector<uint8_t>& alpha,
                            Bitmap& picture) {
    // Alpha counts only when the header has an alpha mask and at least one pixel is not fully
    // transparent; an all-zero alpha plane falls back to the AND mask.
    const bool alphaSaysSomething =
        header.masks[3] != 0 && std::any_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a != 0; });
    if (alphaSaysSomething) {
        for (int y = 0; y < picture.Height(); ++y) {
            uint8_t* row = picture.RawScanLine(y);
            for (int x = 0; x < picture.Width(); ++x) {
                const uint8_t a = alpha[size_t(y) * size_t(picture.Width()) + size_t(x)];
                StorePixel(row + 3 * x, OverWhite(row[3 * x + 2], row[3 * x + 1], row[3 * x], a));
            }
        }
        return;
    }
    // Mask rows hold 1 bit per pixel, padded to 32 bits: a width of 20 gives (20 + 31) / 32 * 4 =
    // 4 bytes per row.
    const size_t maskRowBytes = (size_t(picture.Width()) + 31) / 32 * 4;
    // Divides the remaining bytes instead of multiplying rows by row size, so the check cannot
    // overflow.
    if (in.Remaining() / maskRowBytes < size_t(picture.Height())) in.Fail("the transparency mask is truncated");
    for (int row = 0; row < picture.Height(); ++row) {
        const uint8_t* mask = in.Bytes(maskRowBytes).data();
        // Mask rows run bottom up like the colour rows, so mask row 0 fills the last scan line.
        uint8_t* pixels = picture.RawScanLine(picture.Height() - 1 - row);
        for (int x = 0; x < picture.Width(); ++x) {
            if (PackedSample(mask, x, 1)) {
                StorePixel(pixels + 3 * x, kWhite);
                TransparencyComposedOnWhite::Note();
            }
        }
    }
}

DibHeader ReadIconDibHeader(ByteReader& in) {
    DibHeader header = ReadDibHeader(in);
    // The height counts the colour image and the AND mask below it.
    header.height /= 2;
    if (header.height == 0 || header.topDown) in.Fail("bad picture size");
    // A 32-bit uncompressed icon keeps alpha in its top byte without declaring it, so the mask is
    // set to let the decoder collect that byte.
    if (header.bitsPerPixel == 32 && header.compression == DibCompression::Rgb) header.masks[3] = 0xFF000000;
    return header;
}

Bitmap ReadIconDib(std::span<const uint8_t> image) {
    ByteReader in(image, "ICO");
    const DibHeader header = ReadIconDibHeader(in);
    std::vector<uint8_t> alpha;
    Bitmap picture = DecodeDibPixels(in, header, &alpha);
    WhitenTransparentParts(in, header, alpha, picture);
    // Cleared so that a freshly read picture is not flagged as modified.
    picture.SetModified(false);
    return picture;
}

// The bytes of the directory's largest image: a DIB or a PNG file.
std::span<const uint8_t> LargestImage(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "ICO");
    const uint16_t reserved = in.U16LE();
    const uint16_t type = in.U16LE();
    const uint16_t count = in.U16LE();
    if (reserved != 0 || (type != 1 && type != 2)) in.Fail("not an icon file");
    if (count == 0) in.Fail("the file holds no image");
    // A later entry replaces the current choice only when it is strictly larger, so of two equal
    // entries the earlier one is kept.
    IconEntry largest = ReadEntry(in);
    for (int i = 1; i < count; ++i) {
        const IconEntry entry = ReadEntry(in);
        if (IsLarger(entry, largest)) largest = entry;
    }
    in.Seek(largest.offset);
    return in.Bytes(largest.size);
}

}  // namespace

Bitmap ReadIco(std::span<const uint8_t> bytes) {
    const auto image = LargestImage(bytes);
    // PNG is told apart by the image's own bytes, not by anything in the directory entry.
    return LooksLikePng(image) ? ReadPng(image) : ReadIconDib(image);
}

PictureSize ReadIcoSize(std::span<const uint8_t> bytes) {
    const auto image = LargestImage(bytes);
    if (LooksLikePng(image)) return ReadPngSize(image);
    ByteReader in(image, "ICO");
    const DibHeader header = ReadIconDibHeader(in);
    // The height was halved in ReadIconDibHeader, so the reported size leaves out the mask.
    return {header.width, header.height};
}

}  // namespace dotsmith
