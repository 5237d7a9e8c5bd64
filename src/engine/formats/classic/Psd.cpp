/*
 * Decodes the merged composite of a Photoshop document into a Bitmap. ReadHeader checks the fixed
 * header. ReadPsd then takes a 256-entry palette from the colour data in indexed mode and skips
 * the resource and layer sections by their length prefixes. It hands the rest to ReadChannels,
 * which returns one byte plane per channel the mode needs, raw or PackBits-decoded. PixelColour
 * turns each pixel's samples across those planes into a colour, and every plane shares the row
 * layout given by PsdHeader::RowBytes. ReadPsdSize reuses ReadHeader alone through SizeFromHeader.
 */
#include "formats/classic/Psd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Numbers.h"
#include "formats/registry/ByteReader.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

namespace {

// The fixed header's length, and so the fewest bytes LooksLikePsd accepts.
constexpr size_t kHeaderSize = 26;
// Expansion bound for PackBits data, passed to NeedEncoded in ReadChannels after the plane bytes
// are divided by it.
constexpr size_t kMaxPackBitsRatio = 64;

enum class Mode : uint16_t {
    Bitmap = 0, Grey = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Multichannel = 7, Duotone = 8, Lab = 9
};

struct PsdHeader {
    int channels = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    Mode mode = Mode::Rgb;

    // Planes read per mode: 3 for RGB and Lab, 4 for CMYK and 1 otherwise, so grey, duotone,
    // indexed, bitmap and multichannel all show only their first channel.
    int ChannelsUsed() const { return mode == Mode::Rgb || mode == Mode::Lab ? 3 : mode == Mode::Cmyk ? 4 : 1; }
    // Bytes per stored row: one bit a pixel rounds up to whole bytes, otherwise depth / 8 bytes
    // per sample; width 10 gives 2 bytes at depth 1 and 20 at depth 16.
    size_t RowBytes() const { return depth == 1 ? (size_t(width) + 7) / 8 : size_t(width) * size_t(depth / 8); }
};

PsdHeader ReadHeader(ByteReader& in) {
    if (in.U32BE() != 0x38425053) in.Fail("not a Photoshop file");  // "8BPS"
    if (in.U16BE() != 1) in.Fail("only version 1 documents are read");
    in.Skip(6);
    PsdHeader h;
    h.channels = in.U16BE();
    // Clamped before the int conversion so a size above INT32_MAX cannot turn negative; zero still
    // reaches the size check below.
    h.height = int(std::min<uint32_t>(in.U32BE(), INT32_MAX));
    h.width = int(std::min<uint32_t>(in.U32BE(), INT32_MAX));
    h.depth = in.U16BE();
    h.mode = Mode(in.U16BE());
    // Each listed mode needs 8 or 16 bits and bitmap needs 1; any other mode value fails here, so
    // later switches on mode only see these.
    switch (h.mode) {
        case Mode::Bitmap: if (h.depth != 1) in.Fail("bitmap mode needs one bit per pixel"); break;
        case Mode::Grey: case Mode::Indexed: case Mode::Rgb: case Mode::Cmyk:
        case Mode::Multichannel: case Mode::Duotone: case Mode::Lab:
            if (h.depth != 8 && h.depth != 16) in.Fail("unsupported bits per channel");
            break;
        default: in.Fail("unsupported colour mode");
    }
    if (h.mode == Mode::Indexed && h.depth != 8) in.Fail("indexed pictures need 8 bits per pixel");
    // ReadChannels takes ChannelsUsed planes, so the file must hold at least that many; pixels of
    // any extra channels are not decoded.
    if (h.channels < h.ChannelsUsed()) in.Fail("too few channels for the colour mode");
    if (h.width <= 0 || h.height <= 0) in.Fail("bad picture size");
    CheckPictureSize(h.width, h.height);
    return h;
}

// PackBits: a signed count n; 0..127 copy n + 1 bytes, -1..-127 repeat the
// next byte 1 - n times, -128 does nothing.
void UnpackBits(ByteReader& in, std::span<uint8_t> out) {
    size_t filled = 0;
    while (filled < out.size()) {
        // Example: a count byte of 2 copies the next 3 bytes, while 0xFD, which is -3, repeats the
        // following byte 4 times; a run that would overflow the row fails rather than being cut,
        // and bytes left after the row fills are ignored.
        const int n = int8_t(in.U8());
        if (n >= 0) {
            const auto literal = in.Bytes(size_t(n) + 1);
            if (filled + literal.size() > out.size()) in.Fail("a run goes past the end of a row");
            std::memcpy(out.data() + filled, literal.data(), literal.size());
            filled += literal.size();
        } else if (n != -128) {
            const size_t count = size_t(1 - n);
            if (filled + count > out.size()) in.Fail("a run goes past the end of a row");
            std::memset(out.data() + filled, in.U8(), count);
            filled += count;
        }
    }
}

// The first `wanted` channels of the composite, each height * rowBytes bytes.
std::vector<std::vector<uint8_t>> ReadChannels(ByteReader& in, const PsdHeader& h, int wanted) {
    // Compression 0 stores planes back to back, so the wanted planes are the first wanted ×
    // planeBytes bytes; 1 is PackBits with a table of 16-bit big-endian byte counts, one per row
    // of every channel, ahead of all rows.
    const uint16_t compression = in.U16BE();
    const size_t rowBytes = h.RowBytes();
    const size_t planeBytes = rowBytes * size_t(h.height);
    std::vector<std::vector<uint8_t>> planes;
    if (compression == 0) {
        in.NeedEncoded(planeBytes * size_t(wanted), 1);
        for (int c = 0; c < wanted; ++c) {
            const auto raw = in.Bytes(planeBytes);
            planes.emplace_back(raw.begin(), raw.end());
        }
        return planes;
    }
    if (compression != 1) in.Fail("unsupported compression");
    const size_t rows = size_t(h.channels) * size_t(h.height);
    // The bound counts the whole length table, which is read even for channels that are not
    // decoded, plus the decoded planes divided by kMaxPackBitsRatio.
    in.NeedEncoded(rows * 2 + planeBytes * size_t(wanted) / kMaxPackBitsRatio, 1);
    std::vector<uint16_t> rowLengths(rows);
    for (uint16_t& length : rowLengths) length = in.U16BE();
    for (int c = 0; c < wanted; ++c) {
        std::vector<uint8_t> plane(planeBytes);
        for (int y = 0; y < h.height; ++y) {
            // Lengths run channel by channel, so with 3 channels and height 2, channel 1 row 0 is
            // entry 2; each row gets its own reader over exactly its bytes, so a bad run cannot
            // spill into the next row.
            ByteReader row(in.Bytes(rowLengths[size_t(c) * size_t(h.height) + size_t(y)]), in.Format());
            UnpackBits(row, std::span(plane).subspan(size_t(y) * rowBytes, rowBytes));
        }
        planes.push_back(std::move(plane));
    }
    return planes;
}

// CIE L*a*b* (D50, as stored: L scaled to 0..255, a and b offset by 128) to
// sRGB, through XYZ and the Bradford-adapted D50 matrix.
Colour LabToRgb(int lightness, int a, int b) {
    // Check with the stored neutral white L 255, a 128, b 128: fy, fx and fz are all 1, x, y and z
    // become 0.9642, 1 and 0.8249, and the red row gives about 1.0, which encode turns into 255.
    const double fy = (lightness * 100.0 / 255.0 + 16.0) / 116.0;
    const double fx = fy + (a - 128) / 500.0, fz = fy - (b - 128) / 200.0;
    // Inverse of the Lab companding: cubes above the 0.008856 threshold, linear segment below.
    const auto inverse = [](double t) { return t * t * t > 0.008856 ? t * t * t : (t - 16.0 / 116.0) / 7.787; };
    const double x = 0.9642 * inverse(fx), y = inverse(fy), z = 0.8249 * inverse(fz);
    const auto encode = [](double linear) {
        // sRGB transfer curve; negative linear values are held at zero before pow, and ClampByte
        // bounds results above 1.
        const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(std::max(linear, 0.0), 1 / 2.4) - 0.055;
        return ClampByte(RoundHalfEven(c * 255));
    };
    return RGB(encode(3.1338561 * x - 1.6168667 * y - 0.4906146 * z),
               encode(-0.9787684 * x + 1.9161415 * y + 0.0334540 * z),
               encode(0.0719453 * x - 0.2289914 * y + 1.4052427 * z));
}

Colour PixelColour(const PsdHeader& h, const std::vector<std::vector<uint8_t>>& planes, const Palette& palette,
                   size_t rowStart, int x) {
    const size_t step = size_t(h.depth == 16 ? 2 : 1);  // 16-bit samples: the high byte comes first
    const auto sample = [&](int c) { return planes[size_t(c)][rowStart + size_t(x) * step]; };
    switch (h.mode) {
        // Bitmap mode packs eight pixels a byte; a set bit is drawn black.
        case Mode::Bitmap: return PackedSample(planes[0].data() + rowStart, x, 1) ? kBlack : kWhite;
        case Mode::Indexed: return PaletteEntry(palette, sample(0), "PSD");
        case Mode::Rgb: return RGB(sample(0), sample(1), sample(2));
        case Mode::Lab: return LabToRgb(sample(0), sample(1), sample(2));
        case Mode::Cmyk: {
            // Stored inverted: 255 is no ink.
            const int k = sample(3);
            // Example: a cyan sample of 200 with k 128 gives 200 × 128 / 255 = 100, while 255 in
            // both stays 255.
            return RGB(sample(0) * k / 255, sample(1) * k / 255, sample(2) * k / 255);
        }
        // Grey, duotone and multichannel all land here and show their first plane as grey.
        default: return RGB(sample(0), sample(0), sample(0));
    }
}

}  // namespace

bool LooksLikePsd(std::span<const uint8_t> bytes) {
    // The signature plus the big-endian version 1 that ReadHeader insists on; only six bytes are
    // compared, though kHeaderSize bytes must be present.
    return bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), "8BPS", 4) == 0 && bytes[4] == 0 && bytes[5] == 1;
}

const size_t kLooksLikePsdReads = kHeaderSize;

PictureSize ReadPsdSize(std::span<const uint8_t> bytes) { return SizeFromHeader(bytes, "PSD", ReadHeader); }

Bitmap ReadPsd(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "PSD");
    const PsdHeader h = ReadHeader(in);
    const uint32_t colourDataLength = in.U32BE();
    Palette palette;
    if (h.mode == Mode::Indexed) {
        // Indexed colour data must hold at least the 256-entry table, so the subtraction below
        // cannot wrap; anything after the table is skipped.
        if (colourDataLength < 768) in.Fail("the colour table is missing");
        const auto table = in.Bytes(768);  // all reds, then greens, then blues
        for (size_t i = 0; i < 256; ++i) palette.push_back(RGB(table[i], table[256 + i], table[512 + i]));
        in.Skip(colourDataLength - 768);
    } else {
        in.Skip(colourDataLength);
    }
    in.Skip(in.U32BE());  // image resources
    in.Skip(in.U32BE());  // layers and masks
    // The composite follows the layer section directly, so the reader must stand exactly at its
    // start.
    const auto planes = ReadChannels(in, h, h.ChannelsUsed());
    Bitmap picture(h.width, h.height);
    for (int y = 0; y < h.height; ++y) {
        uint8_t* line = picture.RawScanLine(y);
        // All planes share one layout, so the same row offset serves each of them.
        const size_t rowStart = size_t(y) * h.RowBytes();
        for (int x = 0; x < h.width; ++x) StorePixel(line + 3 * x, PixelColour(h, planes, palette, rowStart, x));
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
