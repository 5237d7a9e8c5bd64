/*
 * Decodes device-independent bitmaps in two steps over one ByteReader. ReadDibHeader reads a
 * 12-byte core header or a 40-to-1024-byte info header, then the bit masks and colour table,
 * checks them, and leaves the reader at the pixels. DecodeDibPixels takes that header and the same
 * reader and sends the work to the uncompressed or the run-length decoder. Bottom-up rows are
 * flipped so the bitmap is always top row first. An alpha buffer passed in is set to 255 and
 * overwritten only when the header has an alpha mask.
 */
#include "formats/classic/Dib.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace dotsmith {

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kLargestHeaderSize = 1024;

bool IsPaletted(int bitsPerPixel) { return bitsPerPixel <= 8; }

// Rows are padded to whole 32-bit words. For example, width 5 at 4 bits is 20 bits, and (20 + 31)
// / 32 = 1 word, so each row takes 4 bytes.
size_t PaddedRowBytes(int width, int bitsPerPixel) {
    return ((size_t(width) * size_t(bitsPerPixel) + 31) / 32) * 4;
}

// Entries are stored blue first, which is why the bytes are read back to front. entryBytes is 4
// for info headers and 3 for core headers.
void ReadColourTable(ByteReader& in, DibHeader& header, uint32_t colourCount, int entryBytes) {
    if (!IsPaletted(header.bitsPerPixel)) {
        // Some writers leave a table before true-colour pixels; nothing uses it.
        if (entryBytes > 0 && colourCount <= 256) in.Skip(size_t(colourCount) * size_t(entryBytes));
        return;
    }
    // A zero count means the full table for the depth: a 4-bit picture gets 16 entries.
    if (colourCount == 0) colourCount = 1u << header.bitsPerPixel;
    if (colourCount > 256) in.Fail("the colour table is too large");
    header.palette.resize(colourCount);
    for (Colour& entry : header.palette) {
        const auto bgr = in.Bytes(size_t(entryBytes));
        entry = RGB(bgr[2], bgr[1], bgr[0]);
    }
}

// Masks default to 5-5-5 for 16-bit pixels and 8-8-8 for 32-bit pixels, with no alpha. ReadMasks
// calls this first, so masks read from the file replace these.
void SetDefaultMasks(DibHeader& header) {
    if (header.bitsPerPixel == 16) header.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (header.bitsPerPixel == 32) header.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
}

// The masks follow the 40-byte header: inside the larger headers, or after
// it when the compression says bit fields. Without bit fields the colours
// keep their fixed layout and only an alpha mask counts.
void ReadMasks(ByteReader& in, uint32_t headerSize, DibHeader& header) {
    SetDefaultMasks(header);
    const bool bitFields =
        header.compression == DibCompression::BitFields || header.compression == DibCompression::AlphaBitFields;
    const int afterHeader = header.compression == DibCompression::AlphaBitFields ? 4 : bitFields ? 3 : 0;
    // A header larger than 40 bytes holds its masks inside: a 108-byte header gives min(4, 68 / 4)
    // = 4 masks, and a 52-byte header gives 3. A 40-byte header reads 4 masks after it for
    // AlphaBitFields, 3 for BitFields and none otherwise.
    const int count = headerSize > kInfoHeaderSize ? std::min<int>(4, int(headerSize - kInfoHeaderSize) / 4) : afterHeader;
    for (int i = 0; i < count; ++i) {
        const uint32_t mask = in.U32LE();
        // Without bit fields only the fourth, alpha, mask is kept, and the colour masks stay at
        // their defaults.
        if (bitFields || i == 3) header.masks[size_t(i)] = mask;
    }
}

// A mask whose bits have gaps would give samples above its own maximum.
bool IsContiguous(uint32_t mask) {
    // The mask's lowest set bit is shifted down to bit 0. A contiguous mask then has the form 2^n
    // - 1, and adding one clears every one of its bits: 0x03E0 becomes 0x1F, and 0x1F & 0x20 is 0.
    // A zero mask passes.
    const uint32_t shifted = mask == 0 ? 0 : mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Fails on any depth other than 1, 4, 8, 16, 24 or 32, on a compression that does not fit the
// depth, on run-length data marked top down, and on a gapped mask at 16 or 32 bits.
void CheckHeader(const ByteReader& in, const DibHeader& header) {
    switch (header.bitsPerPixel) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: in.Fail("unsupported number of bits per pixel");
    }
    using enum DibCompression;
    switch (header.compression) {
        case Rgb: break;
        case Rle8: if (header.bitsPerPixel != 8) in.Fail("bad compression for the pixel size"); break;
        case Rle4: if (header.bitsPerPixel != 4) in.Fail("bad compression for the pixel size"); break;
        case BitFields:
        case AlphaBitFields:
            if (header.bitsPerPixel != 16 && header.bitsPerPixel != 32) in.Fail("bad compression for the pixel size");
            break;
        default: in.Fail("unsupported compression");
    }
    if ((header.compression == Rle8 || header.compression == Rle4) && header.topDown) {
        in.Fail("run-length pictures cannot be stored top down");
    }
    const bool masked = header.bitsPerPixel == 16 || header.bitsPerPixel == 32;
    if (masked && !std::all_of(header.masks.begin(), header.masks.end(), IsContiguous)) in.Fail("a colour mask has gaps");
}

// One channel of a bit-field pixel, scaled to 0..255; the mask is contiguous.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask) {
    // A zero mask stands for an absent channel and reads as 0.
    if (mask == 0) return 0;
    return ScaleSample((pixel & mask) >> std::countr_zero(mask), std::popcount(mask));
}

void DecodeUncompressed(ByteReader& in, const DibHeader& header, Bitmap& picture, std::vector<uint8_t>* alpha) {
    const size_t rowBytes = PaddedRowBytes(header.width, header.bitsPerPixel);
    const int bytesPerPixel = header.bitsPerPixel / 8;
    for (int row = 0; row < header.height; ++row) {
        const uint8_t* src = in.Bytes(rowBytes).data();
        // A bottom-up file stores the last row first, so its first row goes to y = height - 1.
        const int y = header.topDown ? row : header.height - 1 - row;
        uint8_t* dst = picture.RawScanLine(y);
        uint8_t* alphaRow = alpha ? alpha->data() + size_t(y) * size_t(header.width) : nullptr;
        if (header.bitsPerPixel == 24) {
            // A 24-bit row goes into the scan line as one copy of the bitmap's row length, with no
            // per-pixel conversion; the row's padding is left behind.
            std::memcpy(dst, src, picture.RowBytes());
            continue;
        }
        for (int x = 0; x < header.width; ++x) {
            if (IsPaletted(header.bitsPerPixel)) {
                const unsigned index = PackedSample(src, x, header.bitsPerPixel);
                StorePixel(dst + 3 * x, PaletteEntry(header.palette, index, in.Format()));
                continue;
            }
            uint32_t pixel = 0;
            // Pixels are little-endian: the 16-bit bytes 0x1F 0x7C make 0x7C1F.
            for (int b = 0; b < bytesPerPixel; ++b) pixel |= uint32_t(src[bytesPerPixel * x + b]) << (8 * b);
            StorePixel(dst + 3 * x, RGB(MaskedChannel(pixel, header.masks[0]), MaskedChannel(pixel, header.masks[1]),
                                        MaskedChannel(pixel, header.masks[2])));
            if (alphaRow) alphaRow[x] = MaskedChannel(pixel, header.masks[3]);
        }
    }
}

// Run-length data: pairs (count, index) or escapes 0 0 end of line, 0 1 end
// of picture, 0 2 dx dy move, 0 n a literal run padded to a word.
void DecodeRunLength(ByteReader& in, const DibHeader& header, Bitmap& picture) {
    const bool fourBit = header.compression == DibCompression::Rle4;
    int x = 0;
    // Run-length pictures are never top down (CheckHeader fails them), so row 0 lands on the
    // bitmap's last scan line.
    int row = 0;  // counted from the bottom
    // Every escape and pixel moves x on, so it is checked at each step: a
    // run or move past the row is damage, not something to clip.
    const auto put = [&](unsigned index) {
        if (x >= header.width) in.Fail("a run goes past the end of a row");
        StorePixel(picture.RawScanLine(header.height - 1 - row) + 3 * x, PaletteEntry(header.palette, index, in.Format()));
        ++x;
    };
    while (row < header.height && in.Remaining() > 0) {
        const uint8_t count = in.U8();
        const uint8_t value = in.U8();
        if (count > 0) {
            // In 4-bit runs one byte holds two indices, used in turn high nibble first: count 5
            // with value 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i) put(fourBit ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            // End of picture stops early, and rows not yet reached stay white.
            break;
        } else if (value == 2) {
            // A move goes right by dx and, as rows count from the bottom, up by dy rows. The
            // pixels it skips stay white.
            x += in.U8();
            row += in.U8();
            // x may equal the width here; a pixel then put at that x fails in put.
            if (x > header.width) in.Fail("a move goes past the end of a row");
        } else {
            // n literal 4-bit pixels take (n + 1) / 2 bytes, and the run is padded to an even
            // length: 5 pixels read 3 bytes and skip 1.
            const size_t bytes = fourBit ? (size_t(value) + 1) / 2 : value;
            const auto literal = in.Bytes(bytes);
            for (int i = 0; i < value; ++i) put(fourBit ? PackedSample(literal.data(), i, 4) : literal[size_t(i)]);
            if (bytes % 2) in.Skip(1);
        }
    }
}

}  // namespace

DibHeader ReadDibHeader(ByteReader& in) {
    DibHeader header;
    const size_t start = in.Position();
    const uint32_t headerSize = in.U32LE();
    // The height is held in 64 bits so it can take both the unsigned core field and the signed
    // info field. A negative info height means top down, and INT32_MIN is refused because its
    // negation does not fit in an int.
    int64_t rawHeight = 0;
    uint32_t colourCount = 0;
    int entryBytes = 4;
    if (headerSize == kCoreHeaderSize) {
        header.width = in.U16LE();
        rawHeight = in.U16LE();
        in.U16LE();  // planes
        header.bitsPerPixel = in.U16LE();
        entryBytes = 3;
    } else if (headerSize >= kInfoHeaderSize && headerSize <= kLargestHeaderSize) {
        header.width = in.I32LE();
        rawHeight = in.I32LE();
        in.U16LE();  // planes
        header.bitsPerPixel = in.U16LE();
        header.compression = DibCompression(in.U32LE());
        in.Skip(12);  // image size, resolution
        colourCount = in.U32LE();
        in.Skip(4);  // important colours
        ReadMasks(in, headerSize, header);
        // Seeks to the declared end of the header, so the colour table is read from where it
        // starts whatever fields the header carries.
        if (headerSize > kInfoHeaderSize) in.Seek(start + headerSize);
    } else {
        in.Fail("unsupported header");
    }
    if (header.width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) in.Fail("bad picture size");
    header.topDown = rawHeight < 0;
    header.height = int(header.topDown ? -rawHeight : rawHeight);
    CheckHeader(in, header);
    CheckPictureSize(header.width, header.height);
    ReadColourTable(in, header, colourCount, entryBytes);
    return header;
}

Bitmap DecodeDibPixels(ByteReader& in, const DibHeader& header, std::vector<uint8_t>* alpha) {
    const bool runLength = header.compression == DibCompression::Rle8 || header.compression == DibCompression::Rle4;
    // Two bytes of run-length data give at most 255 pixels.
    in.NeedEncoded(PaddedRowBytes(header.width, header.bitsPerPixel) * size_t(header.height), runLength ? 128 : 1);
    // Run-length data may skip pixels, which stay white; rows fill the rest.
    Bitmap picture = runLength ? Bitmap(header.width, header.height) : Bitmap::Unfilled(header.width, header.height);
    if (alpha) {
        alpha->assign(size_t(header.width) * size_t(header.height), 255);
        // The buffer stays fully opaque when no alpha mask exists, and the null pointer stops
        // DecodeUncompressed from writing to it. Run-length pictures never write alpha.
        if (header.masks[3] == 0) alpha = nullptr;
    }
    if (runLength) {
        DecodeRunLength(in, header, picture);
    } else {
        DecodeUncompressed(in, header, picture, alpha);
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
