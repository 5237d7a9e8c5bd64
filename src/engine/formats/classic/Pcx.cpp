/*
 * Decodes ZSoft PCX into 24-bit bitmaps. ReadHeader parses the fixed 128-byte header, and
 * ReadCheckedHeader rejects any layout that StoreRow cannot handle. A RunLengthDecoder then fills
 * one buffer holding every plane of a scanline, each plane bytesPerLine long, and StoreRow turns
 * that buffer into pixels. Indexed layouts take their colours from one of three sources, chosen by
 * bits per pixel and planes: the 256-entry table at the end of the file, a fixed black-and-white
 * pair, or the 16-entry table in the header.
 */
#include "formats/classic/Pcx.h"

#include <vector>

#include "formats/registry/ByteReader.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

namespace {

constexpr size_t kHeaderSize = 128;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kVgaPaletteMark = 0x0C;
constexpr size_t kVgaPaletteSize = 1 + 3 * 256;

struct PcxHeader {
    uint8_t version = 0;
    uint8_t encoding = 0;
    uint8_t bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    Palette egaPalette;
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0;
};

PcxHeader ReadHeader(ByteReader& in) {
    PcxHeader h;
    if (in.U8() != kManufacturer) in.Fail("not a PCX file");
    h.version = in.U8();
    h.encoding = in.U8();
    h.bitsPerPixel = in.U8();
    // The bounds are inclusive, so xMin 0 and xMax 639 give width 640; a maximum below its minimum
    // gives a size that ReadCheckedHeader refuses.
    const int xMin = in.U16LE(), yMin = in.U16LE(), xMax = in.U16LE(), yMax = in.U16LE();
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    in.Skip(4);  // resolution
    for (int i = 0; i < 16; ++i) {
        const auto rgb = in.Bytes(3);
        h.egaPalette.push_back(RGB(rgb[0], rgb[1], rgb[2]));
    }
    in.Skip(1);  // reserved
    h.planes = in.U8();
    h.bytesPerLine = in.U16LE();
    // Skips the unread rest of the header, so pixel data always starts at byte 128.
    in.Seek(kHeaderSize);
    return h;
}

bool SupportedLayout(const PcxHeader& h) {
    switch (h.bitsPerPixel) {
        // One bit with up to four planes covers monochrome and EGA's 16 colours; 8 bits with three
        // or four planes is direct red, green, blue.
        case 1: return h.planes >= 1 && h.planes <= 4;
        case 2:
        case 4: return h.planes == 1;
        case 8: return h.planes == 1 || h.planes == 3 || h.planes == 4;
        default: return false;
    }
}

// Runs: a byte with its two high bits set counts the repeats of the byte
// after it in its low six bits. Runs may continue across scanlines.
class RunLengthDecoder {
public:
    RunLengthDecoder(ByteReader& in, bool encoded) : in_(in), encoded_(encoded) {}

    void Fill(std::vector<uint8_t>& line) {
        for (uint8_t& b : line) {
            // A loop rather than an if, because a run byte with a count of zero yields nothing and
            // the next pair is read. For example, 0xC3 followed by 0x7F gives three bytes of 0x7F.
            while (repeats_ == 0) {
                value_ = in_.U8();
                repeats_ = 1;
                if (encoded_ && (value_ & 0xC0) == 0xC0) {
                    repeats_ = value_ & 0x3F;
                    value_ = in_.U8();
                }
            }
            --repeats_;
            b = value_;
        }
    }

private:
    ByteReader& in_;
    bool encoded_;
    uint8_t value_ = 0;
    // Kept between Fill calls, so a run that goes past the end of one scanline continues into the
    // next.
    int repeats_ = 0;
};

// The 256-colour table at the end of version 5 files, grey without one.
Palette VgaPalette(std::span<const uint8_t> bytes) {
    // The table is a 0x0C mark followed by 256 red, green, blue triples in the last 769 bytes, and
    // it must not reach into the header.
    if (bytes.size() < kHeaderSize + kVgaPaletteSize || bytes[bytes.size() - kVgaPaletteSize] != kVgaPaletteMark) {
        return GreyPalette(256);
    }
    Palette palette(256);
    const uint8_t* rgb = bytes.data() + bytes.size() - kVgaPaletteSize + 1;
    for (Colour& c : palette) {
        c = RGB(rgb[0], rgb[1], rgb[2]);
        rgb += 3;
    }
    return palette;
}

Palette IndexedPalette(const PcxHeader& h, std::span<const uint8_t> bytes) {
    if (h.bitsPerPixel == 8) return VgaPalette(bytes);
    // Two-colour files ignore the header's table: index 0 is black and index 1 is white.
    if (h.bitsPerPixel == 1 && h.planes == 1) return {kBlack, kWhite};
    return h.egaPalette;
}

void StoreRow(const PcxHeader& h, const std::vector<uint8_t>& line, const Palette& palette, uint8_t* row) {
    const uint8_t* plane = line.data();
    for (int x = 0; x < h.width; ++x) {
        if (h.bitsPerPixel == 8 && h.planes >= 3) {
            // Planes 0, 1 and 2 hold red, green and blue; a fourth plane is never read.
            StorePixel(row + 3 * x, RGB(plane[x], plane[h.bytesPerLine + x], plane[2 * h.bytesPerLine + x]));
            continue;
        }
        // Bit planes: plane p gives bit p of the index.
        unsigned index = 0;
        for (int p = 0; p < h.planes; ++p) {
            // With 1 bit and four planes, for example, bits 1, 0, 1, 0 from planes 0 to 3 give
            // index 5.
            index |= PackedSample(plane + size_t(p) * h.bytesPerLine, x, h.bitsPerPixel) << (p * h.bitsPerPixel);
        }
        StorePixel(row + 3 * x, PaletteEntry(palette, index, "PCX"));
    }
}

}  // namespace

bool LooksLikePcx(std::span<const uint8_t> bytes) {
    // A full header must be present, so that ReadHeader cannot fail while sniffing.
    if (bytes.size() < kHeaderSize || bytes[0] != kManufacturer) return false;
    ByteReader in(bytes, "PCX");
    const PcxHeader h = ReadHeader(in);
    // Only versions 0 and 2 to 5 are taken, with encoding 0 for none or 1 for runs.
    const bool knownVersion = h.version == 0 || (h.version >= 2 && h.version <= 5);
    return knownVersion && h.encoding <= 1 && SupportedLayout(h) && h.width > 0 && h.height > 0;
}

const size_t kLooksLikePcxReads = kHeaderSize;

namespace {

PcxHeader ReadCheckedHeader(ByteReader& in) {
    const PcxHeader h = ReadHeader(in);
    if (!SupportedLayout(h)) in.Fail("unsupported number of colour planes or bits per pixel");
    if (h.width <= 0 || h.height <= 0) in.Fail("bad picture size");
    // Each plane's line must hold all of its pixels; width 10 at 1 bit needs bytesPerLine 2, which
    // keeps PackedSample inside its plane.
    if (size_t(h.bytesPerLine) * 8 < size_t(h.width) * h.bitsPerPixel) in.Fail("scanlines are too short");
    CheckPictureSize(h.width, h.height);
    return h;
}

}  // namespace

PictureSize ReadPcxSize(std::span<const uint8_t> bytes) { return SizeFromHeader(bytes, "PCX", ReadCheckedHeader); }

Bitmap ReadPcx(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "PCX");
    const PcxHeader h = ReadCheckedHeader(in);
    in.NeedEncoded(size_t(h.bytesPerLine) * h.planes * size_t(h.height), 63 / 2);
    const Palette palette = IndexedPalette(h, bytes);
    RunLengthDecoder decoder(in, h.encoding == 1);
    // One scanline of all planes back to back, reused for every row.
    std::vector<uint8_t> line(size_t(h.bytesPerLine) * h.planes);
    Bitmap picture(h.width, h.height);
    for (int y = 0; y < h.height; ++y) {
        decoder.Fill(line);
        StoreRow(h, line, palette, picture.RawScanLine(y));
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
