/*
 * Decodes SGI image files into a Bitmap. ReadHeader checks the 512-byte header and fixes height
 * and channel count for one- and two-dimensional images. ChannelRows then hands out one channel
 * row at a time, either by seeking into the verbatim plane layout or by following a table of run
 * starts, and reduces each row to one byte a pixel. ReadSgi asks it for the red, green and blue
 * rows, or the first channel alone for grey. Rows are counted from the bottom, so row 0 lands on
 * the last scan line.
 */
#include "formats/classic/Sgi.h"

#include <vector>

#include "formats/registry/ByteReader.h"

namespace dotsmith {

namespace {

constexpr uint16_t kMagic = 474;
constexpr size_t kHeaderSize = 512;

struct SgiHeader {
    bool runLength = false;
    int bytesPerChannel = 1;
    int width = 0;
    int height = 0;
    int channels = 0;
};

SgiHeader ReadHeader(ByteReader& in) {
    if (in.U16BE() != kMagic) in.Fail("not an SGI file");
    SgiHeader h;
    const uint8_t storage = in.U8();
    h.bytesPerChannel = in.U8();
    const uint16_t dimension = in.U16BE();
    h.width = in.U16BE();
    h.height = in.U16BE();
    h.channels = in.U16BE();
    if (storage > 1) in.Fail("unknown storage");
    if (h.bytesPerChannel != 1 && h.bytesPerChannel != 2) in.Fail("unsupported bytes per channel");
    if (dimension < 1 || dimension > 3) in.Fail("bad number of dimensions");
    // One-dimensional images are a single row and two-dimensional ones a single channel, whatever
    // the header's other fields say.
    if (dimension < 2) h.height = 1;
    if (dimension < 3) h.channels = 1;
    if (h.channels < 1 || h.channels > 4) in.Fail("unsupported number of channels");
    if (h.width == 0 || h.height == 0) in.Fail("bad picture size");
    CheckPictureSize(h.width, h.height);
    in.Seek(104);
    if (in.U32BE() != 0) in.Fail("only plain pixel data is read, no colour maps");
    h.runLength = storage == 1;
    return h;
}

// Runs: a byte whose low seven bits count; with the high bit set that many
// values follow, otherwise one value follows to be repeated; 0 ends the row.
// A value is one byte or, in 16-bit files, two.
void DecodeRunLengthRow(ByteReader& in, int bytesPerChannel, std::vector<uint8_t>& row) {
    size_t filled = 0;
    const size_t size = size_t(bytesPerChannel);
    while (true) {
        const auto head = in.Bytes(size);
        // In 16-bit files each head is two bytes and the count sits in the second, low byte.
        // Example in 8-bit files: 0x83 copies the 3 bytes after it, 0x05 repeats the next byte 5
        // times, and 0x00 ends the row, which must then be exactly full.
        const unsigned count = head[size - 1] & 0x7F;
        if (count == 0) break;
        if (filled + count * size > row.size()) in.Fail("a run goes past the end of a row");
        if (head[size - 1] & 0x80) {
            const auto values = in.Bytes(count * size);
            std::copy(values.begin(), values.end(), row.begin() + long(filled));
        } else {
            const auto value = in.Bytes(size);
            for (unsigned i = 0; i < count; ++i) std::copy(value.begin(), value.end(), row.begin() + long(filled + i * size));
        }
        filled += count * size;
    }
    if (filled != row.size()) in.Fail("a row ends short");
}

// Channel c of row y (counted from the bottom), one byte a pixel.
class ChannelRows {
public:
    // Holds references to the reader and header, so both must outlive it; row_ is one reused
    // buffer holding a raw row of width × bytesPerChannel bytes.
    ChannelRows(ByteReader& in, const SgiHeader& h) : in_(in), h_(h), row_(size_t(h.width) * size_t(h.bytesPerChannel)) {
        if (!h.runLength) {
            in.NeedEncoded(row_.size() * size_t(h.height) * size_t(h.channels), 1);
            return;
        }
        const size_t rows = size_t(h.height) * size_t(h.channels);
        // Both tables are checked, though only the starts table is read: the zero count at the end
        // of each run stream makes the lengths unnecessary.
        in.NeedEncoded(rows * 2 * sizeof(uint32_t), 1);  // the start and length tables
        starts_.resize(rows);
        for (uint32_t& s : starts_) s = in.U32BE();
    }

    std::vector<uint8_t> Row(int y, int c) {
        // Rows are stored channel by channel, so with height 4, channel 2 row 1 is index 9; a
        // verbatim row sits at the header size plus index whole rows.
        const size_t index = size_t(c) * size_t(h_.height) + size_t(y);
        if (h_.runLength) {
            in_.Seek(starts_[index]);
            DecodeRunLengthRow(in_, h_.bytesPerChannel, row_);
        } else {
            in_.Seek(kHeaderSize + index * row_.size());
            const auto raw = in_.Bytes(row_.size());
            std::copy(raw.begin(), raw.end(), row_.begin());
        }
        // 16-bit values are big-endian: their high byte comes first.
        std::vector<uint8_t> samples(size_t(h_.width));
        // Keeps the first byte of each sample, the high byte in 16-bit files.
        for (size_t x = 0; x < samples.size(); ++x) samples[x] = row_[x * size_t(h_.bytesPerChannel)];
        return samples;
    }

private:
    ByteReader& in_;
    const SgiHeader& h_;
    std::vector<uint8_t> row_;
    std::vector<uint32_t> starts_;
};

}  // namespace

bool LooksLikeSgi(std::span<const uint8_t> bytes) {
    return bytes.size() >= kHeaderSize && bytes[0] == (kMagic >> 8) && bytes[1] == (kMagic & 0xFF) &&
           bytes[2] <= 1 && (bytes[3] == 1 || bytes[3] == 2);
}

const size_t kLooksLikeSgiReads = kHeaderSize;

PictureSize ReadSgiSize(std::span<const uint8_t> bytes) { return SizeFromHeader(bytes, "SGI", ReadHeader); }

Bitmap ReadSgi(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "SGI");
    const SgiHeader h = ReadHeader(in);
    in.Seek(kHeaderSize);
    ChannelRows rows(in, h);
    Bitmap picture(h.width, h.height);
    // One channel, or two as grey with alpha, is drawn as grey; a fourth channel is never
    // requested.
    const bool colour = h.channels >= 3;
    for (int y = 0; y < h.height; ++y) {
        // y counts from the bottom, so row 0 is written to the last scan line.
        uint8_t* line = picture.RawScanLine(h.height - 1 - y);
        const auto red = rows.Row(y, 0);
        const auto green = colour ? rows.Row(y, 1) : red;
        const auto blue = colour ? rows.Row(y, 2) : red;
        for (int x = 0; x < h.width; ++x) StorePixel(line + 3 * x, RGB(red[size_t(x)], green[size_t(x)], blue[size_t(x)]));
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
