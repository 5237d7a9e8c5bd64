/*
 * Decodes Truevision TGA images. ReadHeader takes the 18-byte header apart without judging it.
 * CoherentHeader applies the strict tests used to recognise a file, which has no signature, while
 * ReadCheckedHeader applies the looser ones ReadTga needs. ReadTga skips the image name and builds
 * the colour map. It gathers the pixels, raw or through DecodeRunLength, into one buffer in file
 * order, then lays that buffer out by the descriptor's direction bits, turning each pixel into a
 * colour through PixelColour.
 */
#include "formats/classic/Tga.h"

#include <vector>

#include "formats/registry/ByteReader.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kRightToLeft = 0x10;
constexpr uint8_t kTopDown = 0x20;

enum class Kind { ColourMapped, TrueColour, Grey };

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelBits = 0;
    uint8_t descriptor = 0;

    // Types 1, 2 and 3 map to colour-mapped, true colour and grey, and 9 to 11 map to the same
    // kinds with run length; the result is only meaningful once ValidImageType has passed.
    Kind ImageKind() const { return Kind((imageType & 7) - 1); }
    bool RunLength() const { return imageType & 8; }
};

TgaHeader ReadHeader(ByteReader& in) {
    TgaHeader h;
    h.idLength = in.U8();
    h.colourMapType = in.U8();
    h.imageType = in.U8();
    h.mapFirst = in.U16LE();
    h.mapLength = in.U16LE();
    h.mapEntryBits = in.U8();
    in.Skip(4);  // origin
    h.width = in.U16LE();
    h.height = in.U16LE();
    h.pixelBits = in.U8();
    h.descriptor = in.U8();
    return h;
}

// Bit 8 marks run length, so clearing it leaves the base type; any other extra bit puts the value
// out of range.
bool ValidImageType(uint8_t type) { return (type & ~8) >= 1 && (type & ~8) <= 3; }

bool ValidPixelBits(const TgaHeader& h) {
    switch (h.ImageKind()) {
        case Kind::ColourMapped: return h.pixelBits == 8 || h.pixelBits == 16;
        case Kind::TrueColour: return h.pixelBits == 15 || h.pixelBits == 16 || h.pixelBits == 24 || h.pixelBits == 32;
        case Kind::Grey: return h.pixelBits == 8 || h.pixelBits == 16;
    }
    return false;
}

// 15-bit entries take two bytes like 16-bit ones; 24- and 32-bit entries take three and four.
bool ValidMapEntryBits(uint8_t bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// 15- and 16-bit pixels: x RRRRR GGGGG BBBBB, little-endian.
Colour FromFiveBits(uint16_t v) {
    // Example: 0x7C00 has a red field of 31 and zero green and blue, so it is pure red; the top
    // bit is ignored.
    return RGB(ScaleSample((v >> 10) & 31, 5), ScaleSample((v >> 5) & 31, 5), ScaleSample(v & 31, 5));
}

Colour TrueColour(const uint8_t* p, int bytes) {
    // Two-byte pixels are read little-endian; three- and four-byte pixels are blue, green, red,
    // with any fourth byte ignored.
    return bytes == 2 ? FromFiveBits(uint16_t(p[0] | p[1] << 8)) : RGB(p[2], p[1], p[0]);
}

Palette ReadColourMap(ByteReader& in, const TgaHeader& h) {
    if (h.colourMapType == 0) return {};
    if (!ValidMapEntryBits(h.mapEntryBits)) in.Fail("bad colour map entry size");
    const int entryBytes = (h.mapEntryBits + 7) / 8;
    // Stored entries fill indices from mapFirst on and those below stay black, so pixel values
    // index the map directly: mapFirst 16 with 240 entries gives 256 entries, with 0 to 15 black.
    Palette map(size_t(h.mapFirst) + h.mapLength, kBlack);
    for (size_t i = h.mapFirst; i < map.size(); ++i) map[i] = TrueColour(in.Bytes(size_t(entryBytes)).data(), entryBytes);
    return map;
}

// Packets: a header byte whose low seven bits count pixels less one; with the
// high bit set one pixel value follows for all, otherwise each pixel's own.
// Packets may run on from one row into the next.
std::vector<uint8_t> DecodeRunLength(ByteReader& in, size_t pixels, int bytesPerPixel) {
    // Grows with the data actually there, so a lying header cannot make us
    // allocate a huge picture for a tiny file.
    std::vector<uint8_t> out;
    while (out.size() < pixels * size_t(bytesPerPixel)) {
        const uint8_t packet = in.U8();
        // The count is cut to the pixels still wanted, so a packet running past the picture's end
        // stops there. Example: header 0x85 with the high bit set repeats one value 6 times.
        const size_t count = std::min<size_t>((packet & 0x7F) + 1, pixels - out.size() / size_t(bytesPerPixel));
        if (packet & 0x80) {
            const auto value = in.Bytes(size_t(bytesPerPixel));
            for (size_t i = 0; i < count; ++i) out.insert(out.end(), value.begin(), value.end());
        } else {
            const auto values = in.Bytes(count * size_t(bytesPerPixel));
            out.insert(out.end(), values.begin(), values.end());
        }
    }
    return out;
}

Colour PixelColour(const uint8_t* p, const TgaHeader& h, const Palette& map, int bytesPerPixel) {
    switch (h.ImageKind()) {
        case Kind::ColourMapped:
            // 16-bit indices are read little-endian and passed on unchanged.
            return PaletteEntry(map, bytesPerPixel == 2 ? unsigned(p[0] | p[1] << 8) : p[0], "TGA");
        case Kind::Grey: return RGB(p[0], p[0], p[0]);
        case Kind::TrueColour: return TrueColour(p, bytesPerPixel);
    }
    return kBlack;
}

// Strict on purpose: with no signature to go by, only a coherent header
// may claim a file before the other readers see it.
bool CoherentHeader(const TgaHeader& h) {
    // Beyond ReadCheckedHeader: the map type must be 0 or 1 and must agree with the image kind,
    // the two top descriptor bits must be clear, and a mapped image needs a valid entry size and a
    // non-empty map.
    if (!ValidImageType(h.imageType) || h.colourMapType > 1 || h.width == 0 || h.height == 0) return false;
    if (!ValidPixelBits(h) || (h.descriptor & 0xC0) != 0) return false;
    const bool mapped = h.ImageKind() == Kind::ColourMapped;
    if (mapped != (h.colourMapType == 1)) return false;
    return !mapped || (ValidMapEntryBits(h.mapEntryBits) && h.mapLength != 0);
}

// The header, the picture's name and the colour map of a coherent header.
size_t BytesBeforePixels(const TgaHeader& h) {
    const bool mapped = h.ImageKind() == Kind::ColourMapped;
    // Example: a mapped picture with no name and 256 24-bit entries has 18 + 0 + 768 = 786 bytes
    // before its first pixel.
    const size_t mapBytes = mapped ? size_t(h.mapLength) * size_t((h.mapEntryBits + 7) / 8) : 0;
    return kHeaderSize + h.idLength + mapBytes;
}

}  // namespace

bool LooksLikeTga(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) return false;
    ByteReader in(bytes, "TGA");
    const TgaHeader h = ReadHeader(in);
    return CoherentHeader(h) && bytes.size() > BytesBeforePixels(h);
}

// Past the colour map only to see that some pixel follows it.
size_t LooksLikeTgaReads(std::span<const uint8_t> start) {
    // Returns how many leading bytes the probe needs: only the header when it is too short or
    // incoherent, otherwise up to and including the first pixel byte.
    if (start.size() < kHeaderSize) return kHeaderSize;
    ByteReader in(start, "TGA");
    const TgaHeader h = ReadHeader(in);
    return CoherentHeader(h) ? BytesBeforePixels(h) + 1 : kHeaderSize;
}

namespace {

TgaHeader ReadCheckedHeader(ByteReader& in) {
    const TgaHeader h = ReadHeader(in);
    if (!ValidImageType(h.imageType)) in.Fail("unsupported image type");
    if (!ValidPixelBits(h)) in.Fail("unsupported pixel size");
    if (h.width == 0 || h.height == 0) in.Fail("bad picture size");
    CheckPictureSize(h.width, h.height);
    return h;
}

}  // namespace

PictureSize ReadTgaSize(std::span<const uint8_t> bytes) { return SizeFromHeader(bytes, "TGA", ReadCheckedHeader); }

Bitmap ReadTga(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "TGA");
    const TgaHeader h = ReadCheckedHeader(in);
    in.Skip(h.idLength);
    const Palette map = ReadColourMap(in, h);
    // A colour-mapped picture with map type 0 gets an empty map and fails here, since
    // ReadCheckedHeader does not tie the two together.
    if (h.ImageKind() == Kind::ColourMapped && map.empty()) in.Fail("the colour map is missing");
    const int bytesPerPixel = (h.pixelBits + 7) / 8;
    const size_t pixels = size_t(h.width) * h.height;
    std::vector<uint8_t> data;
    if (h.RunLength()) {
        data = DecodeRunLength(in, pixels, bytesPerPixel);
    } else {
        const auto raw = in.Bytes(pixels * size_t(bytesPerPixel));
        data.assign(raw.begin(), raw.end());
    }
    Bitmap picture(h.width, h.height);
    const uint8_t* p = data.data();
    for (int row = 0; row < h.height; ++row) {
        // Without the top-down bit the first stored row is the bottom one.
        const int y = (h.descriptor & kTopDown) ? row : h.height - 1 - row;
        uint8_t* line = picture.RawScanLine(y);
        for (int column = 0; column < h.width; ++column, p += bytesPerPixel) {
            // The right-to-left bit mirrors each row; p still walks the buffer in file order.
            const int x = (h.descriptor & kRightToLeft) ? h.width - 1 - column : column;
            StorePixel(line + 3 * x, PixelColour(p, h, map, bytesPerPixel));
        }
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
