/*
 * Reads and writes Windows bitmaps, limited to uncompressed 24-bit pixels. ReadBmp checks the
 * signature and walks the header fields through a ByteReader. It then copies each stored row into
 * a Bitmap, flipping the row order unless the height is negative. EncodeBmp writes the two headers
 * and then the rows bottom up, each padded to four bytes.
 */
#include "formats/Bmp.h"

#include <cstring>

#include "formats/ByteReader.h"

namespace dotsmith {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Rows are padded to a whole number of 32-bit words: width 5 at 24 bits gives (120 + 31) / 32 = 4
// words, so 16 bytes with one byte of padding.
size_t PaddedRowBytes(int width, int bitsPerPixel) {
    return ((size_t(width) * size_t(bitsPerPixel) + 31) / 32) * 4;
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

bool LooksLikeBmp(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

Bitmap ReadBmp(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "BMP");
    if (!LooksLikeBmp(bytes)) in.Fail("not a BMP file");
    // Skips the signature, file size and reserved fields to reach the offset of the pixels.
    in.Skip(10);
    const uint32_t pixelOffset = in.U32LE();
    const uint32_t headerSize = in.U32LE();
    if (headerSize < kInfoHeaderSize) in.Fail("unsupported header");
    const int32_t width = in.I32LE();
    const int32_t rawHeight = in.I32LE();
    in.U16LE();  // planes
    const uint16_t bitsPerPixel = in.U16LE();
    const uint32_t compression = in.U32LE();
    if (bitsPerPixel != 24 || compression != 0) in.Fail("only uncompressed 24-bit pictures are read");
    // INT32_MIN is refused because its negation below would not fit in int32_t.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) in.Fail("bad picture size");
    // A negative height marks rows stored top to bottom, and a positive one bottom to top.
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    CheckPictureSize(width, height);

    const size_t rowBytes = PaddedRowBytes(width, 24);
    in.Seek(pixelOffset);
    // Compared by division so that a huge height cannot overflow rowBytes times height.
    if (in.Remaining() / rowBytes < size_t(height)) in.Fail("file is truncated");
    Bitmap picture(width, height);
    for (int row = 0; row < height; ++row) {
        const auto src = in.Bytes(rowBytes);
        const int y = topDown ? row : height - 1 - row;
        std::memcpy(picture.RawScanLine(y), src.data(), picture.RowBytes());
    }
    picture.SetModified(false);
    return picture;
}

std::vector<uint8_t> EncodeBmp(const Bitmap& picture) {
    const size_t rowBytes = PaddedRowBytes(picture.Width(), 24);
    const size_t pixelBytes = rowBytes * size_t(picture.Height());
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, uint32_t(kFileHeaderSize + kInfoHeaderSize + pixelBytes));
    PutU32(out, 0);
    PutU32(out, kFileHeaderSize + kInfoHeaderSize);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, uint32_t(picture.Width()));
    PutU32(out, uint32_t(picture.Height()));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, uint32_t(pixelBytes));
    PutU32(out, 3780);  // 96 pixels per inch
    PutU32(out, 3780);
    PutU32(out, 0);
    PutU32(out, 0);
    // Last row first, to match the positive height written above, with each row ending in zero
    // padding.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        const uint8_t* row = picture.ScanLine(y);
        out.insert(out.end(), row, row + picture.RowBytes());
        out.resize(out.size() + rowBytes - picture.RowBytes(), 0);
    }
    return out;
}

}  // namespace dotsmith
