#include "formats/classic/Cut.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "formats/registry/ByteReader.h"
#include "formats/registry/FileIO.h"

namespace dotsmith {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kPaletteHeaderSize = 40;
constexpr size_t kPaletteBlock = 512;
constexpr size_t kEntryBytes = 6;

PictureSize ReadHeader(ByteReader& in) {
    PictureSize size;
    size.width = in.U16LE();
    size.height = in.U16LE();
    in.Skip(2);
    return size;
}

// The fewest bytes a row can take: its byte count and a two-byte run for
// every 127 pixels.
size_t SmallestRowBytes(int width) { return 2 + 2 * ((size_t(width) + 126) / 127); }

// Each row: its byte count, then runs. A count byte with the high bit set
// repeats the next byte (count & 127) times, otherwise that many literal
// bytes follow; 0 ends the row. Returns false for a row that does not decode
// to exactly one row of pixels.
bool DecodeRow(ByteReader& in, std::vector<uint8_t>& row) {
    ByteReader packed(in.Bytes(in.U16LE()), in.Format());
    size_t filled = 0;
    while (packed.Remaining() > 0) {
        const uint8_t head = packed.U8();
        const size_t count = head & 0x7F;
        if (count == 0) break;
        if (filled + count > row.size()) return false;
        if (head & 0x80) {
            std::memset(row.data() + filled, packed.U8(), count);
        } else {
            std::memcpy(row.data() + filled, packed.Bytes(count).data(), count);
        }
        filled += count;
    }
    return filled == row.size();
}

// The header of a file the test could claim: a picture size and two zero bytes.
bool PlausibleHeader(std::span<const uint8_t> bytes, const PictureSize& size) {
    return size.width != 0 && size.height != 0 && bytes[4] == 0 && bytes[5] == 0;
}

PictureSize ReadCheckedHeader(ByteReader& in) {
    const PictureSize size = ReadHeader(in);
    if (size.width == 0 || size.height == 0) in.Fail("bad picture size");
    return size;
}

}  // namespace

// With no signature at all, the test decodes every row: only a file that
// comes out exactly right is claimed.
bool LooksLikeCut(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) return false;
    try {
        ByteReader in(bytes, "CUT");
        const PictureSize size = ReadHeader(in);
        if (!PlausibleHeader(bytes, size)) return false;
        if (in.Remaining() < size_t(size.height) * SmallestRowBytes(size.width)) return false;
        std::vector<uint8_t> row(size_t(size.width));
        for (int y = 0; y < size.height; ++y) {
            if (!DecodeRow(in, row)) return false;
        }
        return in.Remaining() == 0;
    } catch (const Error&) {
        return false;
    }
}

// A plausible header sends the test through every row to the very end.
size_t LooksLikeCutReads(std::span<const uint8_t> start) {
    if (start.size() < kHeaderSize) return kHeaderSize;
    ByteReader in(start, "CUT");
    return PlausibleHeader(start, ReadHeader(in)) ? kWholeFile : kHeaderSize;
}

Bitmap ReadCut(std::span<const uint8_t> bytes, const Palette& palette) {
    ByteReader in(bytes, "CUT");
    const PictureSize size = ReadCheckedHeader(in);
    in.NeedEncoded(size_t(size.height) * SmallestRowBytes(size.width), 1);
    const Palette colours = palette.empty() ? GreyPalette(256) : palette;
    std::vector<uint8_t> indices(size_t(size.width));
    Bitmap picture(size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
        std::fill(indices.begin(), indices.end(), 0);
        if (!DecodeRow(in, indices)) in.Fail("a row does not fit the picture's width");
        uint8_t* line = picture.RawScanLine(y);
        for (int x = 0; x < size.width; ++x) StorePixel(line + 3 * x, PaletteEntry(colours, indices[size_t(x)], "CUT"));
    }
    picture.SetModified(false);
    return picture;
}

PictureSize ReadCutSize(std::span<const uint8_t> bytes) { return SizeFromHeader(bytes, "CUT", ReadCheckedHeader); }

// A 40-byte header ("AH", ..., the largest index and the largest value of
// each channel), then entries of three 16-bit values that never straddle a
// 512-byte block.
Palette ReadHaloPalette(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "Dr. Halo palette");
    if (in.U16LE() != 0x4841) in.Fail("not a Dr. Halo palette file");  // "AH"
    in.Seek(0x0C);
    const unsigned maxIndex = in.U16LE();
    const unsigned maxRed = in.U16LE(), maxGreen = in.U16LE(), maxBlue = in.U16LE();
    if (maxIndex > 255 || maxRed == 0 || maxGreen == 0 || maxBlue == 0) in.Fail("bad header");
    in.Seek(kPaletteHeaderSize);
    const auto scale = [](unsigned v, unsigned max) { return int(std::min(v, max) * 255 / max); };
    Palette palette;
    for (unsigned i = 0; i <= maxIndex; ++i) {
        if (kPaletteBlock - in.Position() % kPaletteBlock < kEntryBytes) {
            in.Seek((in.Position() / kPaletteBlock + 1) * kPaletteBlock);
        }
        const unsigned r = in.U16LE(), g = in.U16LE(), b = in.U16LE();
        palette.push_back(RGB(scale(r, maxRed), scale(g, maxGreen), scale(b, maxBlue)));
    }
    return palette;
}

Palette ReadCutPaletteBeside(const std::string& cutPath) {
    std::filesystem::path palettePath(cutPath);
    palettePath.replace_extension(".pal");
    std::error_code error;
    if (!std::filesystem::exists(palettePath, error)) {
        // A file named in capitals usually keeps its palette in capitals too.
        palettePath.replace_extension(".PAL");
        if (!std::filesystem::exists(palettePath, error)) return {};
    }
    return ReadHaloPalette(ReadFileBytes(palettePath.string()));
}

}  // namespace dotsmith
