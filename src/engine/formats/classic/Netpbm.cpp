/*
 * Decodes PBM, PGM and PPM pictures, both plain (decimal text) and raw (binary), into 8-bit
 * blue-first bitmaps, and writes raw P6. ReadCheckedHeader checks the first three bytes and parses
 * the header. ReadPixels then fills each row in one of two ways: raw files whose samples are
 * single bytes with maximum 255 are copied a whole row at a time, and all others go sample by
 * sample through SampleSource, which scales each sample to 0..255. The reader's position is the
 * only shared state, so the header, the samples and the row ends must be consumed in file order.
 */
#include "formats/classic/Netpbm.h"

#include <algorithm>
#include <string>

#include "formats/registry/ByteReader.h"

namespace dotsmith {

namespace {

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Skips white space and '#' comments up to the next token.
void SkipSpace(ByteReader& in) {
    while (in.Remaining() > 0) {
        const uint8_t c = in.U8();
        if (c == '#') {
            while (in.Remaining() > 0 && in.U8() != '\n') {
            }
        } else if (!IsSpace(c)) {
            // The byte just read starts the next token, so step back one and leave it for the
            // caller.
            in.Seek(in.Position() - 1);
            return;
        }
    }
}

// A decimal number; one digit only when plain bitmaps run their bits together.
uint32_t ReadNumber(ByteReader& in, bool singleDigit = false) {
    SkipSpace(in);
    uint8_t c = in.U8();
    if (!IsDigit(c)) in.Fail("bad number");
    uint64_t value = c - '0';
    while (!singleDigit && in.Remaining() > 0) {
        c = in.U8();
        if (!IsDigit(c)) {
            in.Seek(in.Position() - 1);
            break;
        }
        value = value * 10 + (c - '0');
        // Checked after every digit, so the value stays far within 64 bits and width and height
        // fit an int as positive numbers; 2147483648, for example, fails.
        if (value > INT32_MAX) in.Fail("a number is too large");
    }
    return uint32_t(value);
}

struct NetpbmHeader {
    int kind = 0;  // 1..6 as in "P1".."P6"
    int width = 0;
    int height = 0;
    // Stays 1 for bitmaps, whose header carries no maximum; for the other kinds ReadHeader
    // enforces 1..65535.
    uint32_t maxValue = 1;

    bool Plain() const { return kind <= 3; }
    bool Bits() const { return kind == 1 || kind == 4; }
    int Channels() const { return kind == 3 || kind == 6 ? 3 : 1; }
};

NetpbmHeader ReadHeader(ByteReader& in) {
    NetpbmHeader h;
    // Skips the 'P' that LooksLikeNetpbm already checked, so the next digit gives the kind.
    in.Skip(1);
    h.kind = in.U8() - '0';
    h.width = int(ReadNumber(in));
    h.height = int(ReadNumber(in));
    if (!h.Bits()) h.maxValue = ReadNumber(in);
    if (h.width <= 0 || h.height <= 0) in.Fail("bad picture size");
    if (h.maxValue == 0 || h.maxValue > 65535) in.Fail("bad maximum sample value");
    if (!h.Plain()) {
        // Exactly one white-space byte separates the header from raw data.
        if (!IsSpace(in.U8())) in.Fail("bad header");
    }
    return h;
}

class SampleSource {
public:
    SampleSource(ByteReader& in, const NetpbmHeader& h) : in_(in), h_(h) {}

    // The next sample scaled to 0..255; bitmaps give 255 for white.
    uint8_t Next() {
        // In a bitmap, 1 is black: a plain digit 1 or a set raw bit gives 0, and a 0 gives 255.
        if (h_.Bits()) return h_.Plain() ? (ReadNumber(in_, true) ? 0 : 255) : NextRawBit();
        const uint32_t v = h_.Plain() ? ReadNumber(in_) : h_.maxValue > 255 ? in_.U16BE() : in_.U8();
        if (v > h_.maxValue) in_.Fail("a sample exceeds the maximum value");
        // Rounds to nearest. With maxValue 15 and v 7, (1785 + 7) / 15 gives 119, and v equal to
        // maxValue always gives 255.
        return uint8_t((uint64_t(v) * 255 + h_.maxValue / 2) / h_.maxValue);
    }

    // Raw bitmap rows start on a byte boundary.
    void EndRow() { bitsLeft_ = 0; }

private:
    uint8_t NextRawBit() {
        // Bits are taken from the high end of each byte, so the leftmost pixel is bit 7.
        if (bitsLeft_ == 0) {
            byte_ = in_.U8();
            bitsLeft_ = 8;
        }
        --bitsLeft_;
        return (byte_ >> bitsLeft_) & 1 ? 0 : 255;
    }

    ByteReader& in_;
    // Held by reference, so the header must outlive the source, as it does in ReadPixels.
    const NetpbmHeader& h_;
    uint8_t byte_ = 0;
    // Unread bits left in byte_; zero makes the next raw bit fetch a new byte.
    int bitsLeft_ = 0;
};

void StoreGreyRow(const uint8_t* grey, uint8_t* bgr, size_t pixels) {
    for (size_t x = 0; x < pixels; ++x) bgr[3 * x] = bgr[3 * x + 1] = bgr[3 * x + 2] = grey[x];
}

// The common raw files, samples of one byte up to 255, a whole row at a time.
bool IsRawBytes(const NetpbmHeader& h) { return !h.Plain() && !h.Bits() && h.maxValue == 255; }

void ReadRawByteRow(ByteReader& in, const NetpbmHeader& h, uint8_t* row) {
    const size_t width = size_t(h.width);
    // A raw single-byte row is width times channels bytes, e.g. 300 for a 100-pixel PPM; red,
    // green, blue are swapped into the row's blue-first order.
    const uint8_t* samples = in.Bytes(width * size_t(h.Channels())).data();
    if (h.Channels() == 3) {
        SwapRedAndBlue(samples, row, width);
    } else {
        StoreGreyRow(samples, row, width);
    }
}

void ReadSampleRow(SampleSource& samples, const NetpbmHeader& h, uint8_t* row) {
    for (int x = 0; x < h.width; ++x) {
        const uint8_t first = samples.Next();
        if (h.Channels() == 1) {
            StorePixel(row + 3 * x, RGB(first, first, first));
        } else {
            const uint8_t green = samples.Next();
            // Samples come red, green, blue, so blue is the last one read.
            StorePixel(row + 3 * x, RGB(first, green, samples.Next()));
        }
    }
    // Drops the bits left over in a raw bitmap row's last byte; plain files have none.
    samples.EndRow();
}

size_t RawBytes(const NetpbmHeader& h) {
    // Raw bitmap rows are padded to whole bytes, so width 10 needs 2 bytes a row.
    if (h.Bits()) return (size_t(h.width) + 7) / 8 * size_t(h.height);
    // When maxValue is above 255, each sample takes two bytes, which SampleSource reads
    // big-endian.
    return size_t(h.width) * size_t(h.height) * size_t(h.Channels()) * (h.maxValue > 255 ? 2 : 1);
}

}  // namespace

bool LooksLikeNetpbm(std::span<const uint8_t> bytes) {
    // Requires 'P', a kind digit from 1 to 6 and then a separator, as in P6 followed by a newline,
    // or P1 followed by '#'.
    return bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' && (IsSpace(bytes[2]) || bytes[2] == '#');
}

const size_t kLooksLikeNetpbmReads = 3;

namespace {

NetpbmHeader ReadCheckedHeader(ByteReader& in) {
    // Fewer than three bytes make LooksLikeNetpbm fail; Seek(0) then rewinds so that ReadHeader
    // starts at the 'P'.
    if (!LooksLikeNetpbm(in.Bytes(std::min<size_t>(3, in.Size())))) in.Fail("not a PBM, PGM or PPM file");
    in.Seek(0);
    const NetpbmHeader h = ReadHeader(in);
    CheckPictureSize(h.width, h.height);
    return h;
}

Bitmap ReadPixels(ByteReader& in, const FileProgress& progress) {
    const NetpbmHeader h = ReadCheckedHeader(in);
    // Plain files spend at least a byte a sample.
    in.NeedEncoded(h.Plain() ? size_t(h.width) * size_t(h.height) * size_t(h.Channels()) : RawBytes(h), 1);
    Bitmap picture = Bitmap::Unfilled(h.width, h.height);
    SampleSource samples(in, h);
    for (int y = 0; y < h.height; ++y) {
        if (IsRawBytes(h)) {
            ReadRawByteRow(in, h, picture.RawScanLine(y));
        } else {
            ReadSampleRow(samples, h, picture.RawScanLine(y));
        }
        ReportRows(progress, y + 1, h.height);
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace

PictureSize ReadNetpbmSize(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "Netpbm");
    const NetpbmHeader h = ReadCheckedHeader(in);
    return {h.width, h.height};
}

Bitmap ReadNetpbm(std::span<const uint8_t> bytes, const FileProgress& progress) {
    ByteReader in(bytes, "Netpbm");
    return ReadPixels(in, progress);
}

DecodedPicture DecodeNetpbm(ByteSource& source, const FileProgress& progress) {
    ByteReader in(source, "Netpbm");
    return {ReadPixels(in, progress), {}};
}

void WritePpm(const Bitmap& picture, ByteSink& sink, const FileProgress& progress) {
    const std::string header =
        "P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n";
    sink.Put({reinterpret_cast<const uint8_t*>(header.data()), header.size()});
    std::vector<uint8_t> rgb(picture.RowBytes());
    for (int y = 0; y < picture.Height(); ++y) {
        // Rows are held blue first, so swapping gives the file's red, green, blue order.
        SwapRedAndBlue(picture.ScanLine(y), rgb.data(), size_t(picture.Width()));
        sink.Put(rgb);
        ReportRows(progress, y + 1, picture.Height());
    }
}

std::vector<uint8_t> EncodePpm(const Bitmap& picture) {
    VectorSink sink;
    // Collects the whole file in memory, with no progress reporting.
    WritePpm(picture, sink);
    return sink.Take();
}

}  // namespace dotsmith
