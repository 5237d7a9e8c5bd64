/*
 * Reads Windows bitmaps through the shared DIB decoder and writes uncompressed 24-bit ones.
 * ReadBmpHeader accepts both a full file, whose 14-byte header gives the pixels' offset, and a
 * bare DIB. The readers then either decode the pixels or return only the declared size. WriteBmp
 * writes both headers, then the rows bottom to top, each padded to a multiple of four bytes;
 * EncodeBmp collects the same output in memory.
 */
#include "formats/classic/Bmp.h"

#include <algorithm>
#include <array>

#include "formats/classic/Dib.h"

namespace dotsmith {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Three bytes a pixel, rounded up to four. Example: width 5 gives 15 bytes, padded to 16.
size_t PaddedRowBytes(int width) { return (size_t(width) * 3 + 3) / 4 * 4; }

// Both helpers append low byte first, as the format stores numbers.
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

namespace {

// Leaves the reader at the pixels: where the file header points, or in a
// packed DIB without one, right after the colour table.
DibHeader ReadBmpHeader(ByteReader& in) {
    // A source shorter than two bytes, or without the signature, is handed to the DIB reader as a
    // bare DIB.
    const bool fileHeader = LooksLikeBmp(in.Bytes(std::min<size_t>(2, in.Size())));
    in.Seek(0);
    if (!fileHeader) return ReadDibHeader(in);
    // Skips the signature, file size and reserved words to the pixel offset stored at byte 10.
    in.Skip(10);
    const uint32_t pixelOffset = in.U32LE();
    DibHeader header = ReadDibHeader(in);
    // The file header's offset is used as given, so pixels are read from there rather than from
    // the end of the colour table.
    in.Seek(pixelOffset);
    return header;
}

}  // namespace

Bitmap ReadBmp(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "BMP");
    const DibHeader header = ReadBmpHeader(in);
    return DecodeDibPixels(in, header);
}

DecodedPicture DecodeBmp(ByteSource& source, const FileProgress& progress) {
    ByteReader in(source, "BMP");
    const DibHeader header = ReadBmpHeader(in);
    Bitmap picture = DecodeDibPixels(in, header);
    // The pixels are decoded in one call, so progress is reported once, at the end.
    ReportRows(progress, picture.Height(), picture.Height());
    return {std::move(picture), {}};
}

PictureSize ReadBmpSize(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "BMP");
    const DibHeader header = ReadBmpHeader(in);
    return {header.width, header.height};
}

void WriteBmp(const Bitmap& picture, ByteSink& sink, const FileProgress& progress) {
    const size_t rowBytes = PaddedRowBytes(picture.Width());
    const size_t pixelBytes = rowBytes * size_t(picture.Height());
    std::vector<uint8_t> header;
    header.reserve(kFileHeaderSize + kInfoHeaderSize);
    header.push_back('B');
    header.push_back('M');
    // Total file size: 54 header bytes plus the pixels. Example: 5 by 2 pixels gives 54 + 16 × 2 =
    // 86.
    PutU32(header, uint32_t(kFileHeaderSize + kInfoHeaderSize + pixelBytes));
    PutU32(header, 0);
    // Pixels follow the headers directly; no colour table is written.
    PutU32(header, kFileHeaderSize + kInfoHeaderSize);
    PutU32(header, kInfoHeaderSize);
    PutU32(header, uint32_t(picture.Width()));
    // A positive height declares the rows bottom-up, matching the loop below.
    PutU32(header, uint32_t(picture.Height()));
    // One plane, 24 bits a pixel, then compression 0 (none).
    PutU16(header, 1);
    PutU16(header, 24);
    PutU32(header, 0);
    PutU32(header, uint32_t(pixelBytes));
    PutU32(header, 3780);  // 96 pixels per inch
    PutU32(header, 3780);
    // Zero colours used and zero important, as a 24-bit file has no palette.
    PutU32(header, 0);
    PutU32(header, 0);
    sink.Put(header);
    const std::array<uint8_t, 3> padding{};
    for (int y = picture.Height() - 1; y >= 0; --y) {
        sink.Put({picture.ScanLine(y), picture.RowBytes()});
        // Adds the zero bytes that bring each row to rowBytes: 1 byte at width 5.
        sink.Put(std::span(padding).first(rowBytes - picture.RowBytes()));
        ReportRows(progress, picture.Height() - y, picture.Height());
    }
}

// The same bytes as WriteBmp, without progress, gathered in memory.
std::vector<uint8_t> EncodeBmp(const Bitmap& picture) {
    VectorSink sink;
    WriteBmp(picture, sink);
    return sink.Take();
}

}  // namespace dotsmith
