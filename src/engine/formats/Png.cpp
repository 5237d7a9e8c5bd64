#include "formats/Png.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "formats/ByteReader.h"
#include "formats/Orientation.h"
#include "formats/Palette.h"

namespace dotsmith {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kPaletteColourType = 3;
// Deflate gives at most 1032 bytes for one, and a 1-bit picture packs eight
// pixels a byte: a header promising more pixels than that is a lie.
constexpr size_t kBestPixelsPerByte = 1032 * 8;

[[noreturn]] void FailPalette() { throw Error("Cannot load image. Palette in PNG file is invalid."); }

// libpng accepts some broken palettes quietly (a missing or oversized PLTE,
// indices past its end become black); we walk the chunks first so that such
// a file is refused with the message users know.
void CheckPalette(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "PNG");
    in.Skip(kSignature.size());
    in.Skip(8);  // IHDR length and type
    in.Skip(9);  // width, height, bit depth
    if (in.U8() != kPaletteColourType) return;
    in.Seek(kSignature.size() + 8 + 13 + 4);
    while (in.Remaining() >= 8) {
        const uint32_t length = in.U32BE();
        const auto type = in.Bytes(4);
        if (std::memcmp(type.data(), "IDAT", 4) == 0) break;
        if (std::memcmp(type.data(), "PLTE", 4) == 0) {
            if (length == 0 || length % 3 != 0 || length > 3 * 256) FailPalette();
            return;
        }
        if (length > in.Remaining()) break;
        in.Skip(size_t(length) + 4);
    }
    FailPalette();
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

struct MemoryInput {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > input->bytes.size() - input->position) png_error(png, "file is truncated");
    std::memcpy(data, input->bytes.data() + input->position, length);
    input->position += length;
}

// Everything a read needs, in one place that outlives a jump back from libpng.
struct PngDecoder {
    PngDecoder(std::span<const uint8_t> bytes, const FileProgress& progress) : input{bytes, 0}, progress(progress) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnError, IgnoreWarning);
        info = png ? png_create_info_struct(png) : nullptr;
        if (!info) {
            png_destroy_read_struct(&png, nullptr, nullptr);
            throw Error("Not enough memory to read a PNG file.");
        }
    }
    ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Reads every pass of every row into buffer, rowBytes apart.
    void ReadRows(uint8_t* buffer, size_t rowBytes) {
        const int height = picture.Height();
        const int total = passes * height;
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < height; ++y) {
                png_read_row(png, buffer + size_t(y) * rowBytes, nullptr);
                ReportRows(progress, pass * height + y + 1, total);
            }
        }
    }

    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string message;
    MemoryInput input;
    FileProgress progress;
    int passes = 1;
    Bitmap picture;
    PixelStore buffer;
};

// Palette pictures are read as indices so that an index past the palette is
// caught instead of silently painted black.
void ReadIndexed(PngDecoder& d) {
    png_set_packing(d.png);
    d.passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    const size_t width = size_t(d.picture.Width());
    d.buffer.resize(width * size_t(d.picture.Height()));
    d.ReadRows(d.buffer.data(), width);
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(d.png, d.info, &entries, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(d.png, d.info, &alphas, &alphaCount, nullptr);
    Palette palette;
    for (int i = 0; i < count; ++i) {
        palette.push_back(OverWhite(entries[i].red, entries[i].green, entries[i].blue, i < alphaCount ? alphas[i] : 255));
    }
    const uint8_t* index = d.buffer.data();
    for (int y = 0; y < d.picture.Height(); ++y) {
        uint8_t* row = d.picture.RawScanLine(y);
        for (size_t x = 0; x < width; ++x, ++index) {
            if (*index >= palette.size()) FailPalette();
            StorePixel(row + 3 * x, palette[*index]);
        }
    }
}

// Grey and colour, 1 to 16 bits, with or without alpha: libpng widens them
// all to 8-bit blue, green, red (and alpha, which we compose over white).
void ReadDirect(PngDecoder& d) {
    png_set_scale_16(d.png);
    png_set_expand(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png);
    d.passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_channels(d.png, d.info) == 3) {
        d.ReadRows(d.picture.RawScanLine(0), d.picture.RowBytes());
        return;
    }
    const size_t width = size_t(d.picture.Width());
    d.buffer.resize(width * 4 * size_t(d.picture.Height()));
    d.ReadRows(d.buffer.data(), width * 4);
    const uint8_t* bgra = d.buffer.data();
    for (int y = 0; y < d.picture.Height(); ++y) {
        uint8_t* row = d.picture.RawScanLine(y);
        for (size_t x = 0; x < width; ++x, bgra += 4) StorePixel(row + 3 * x, OverWhite(bgra[2], bgra[1], bgra[0], bgra[3]));
    }
}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

namespace {

// Everything up to the pixels. Called after setjmp: libpng's errors jump.
PictureSize ReadHeader(PngDecoder& d) {
    png_set_read_fn(d.png, &d.input, ReadFromMemory);
    png_read_info(d.png, d.info);
    const uint32_t width = png_get_image_width(d.png, d.info), height = png_get_image_height(d.png, d.info);
    CheckPictureSize(width, height);
    return {int(width), int(height)};
}

void CheckSignatureAndPalette(std::span<const uint8_t> bytes) {
    if (!LooksLikePng(bytes)) FailLoad("PNG", "not a PNG file");
    CheckPalette(bytes);
}

}  // namespace

PictureSize ReadPngSize(std::span<const uint8_t> bytes) {
    CheckSignatureAndPalette(bytes);
    PngDecoder d(bytes, {});
    if (setjmp(png_jmpbuf(d.png))) FailLoad("PNG", d.message);
    return ReadHeader(d);
}

PictureMetadata ReadPngMetadata(std::span<const uint8_t> bytes) {
    PictureMetadata metadata;
    PngDecoder d(bytes, {});
    if (setjmp(png_jmpbuf(d.png))) return {};
    ReadHeader(d);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(d.png, d.info, &name, &compression, &profile, &length)) {
        metadata.iccProfile.assign(profile, profile + length);
    }
    png_bytep exif = nullptr;
    png_uint_32 exifLength = 0;
    if (png_get_eXIf_1(d.png, d.info, &exifLength, &exif)) metadata.orientation = ExifOrientation({exif, exifLength});
    return metadata;
}

Bitmap ReadPng(std::span<const uint8_t> bytes, const FileProgress& progress) {
    CheckSignatureAndPalette(bytes);
    PngDecoder d(bytes, progress);
    // Only libpng calls jump back here, and the decoder holds all they change.
    if (setjmp(png_jmpbuf(d.png))) FailLoad("PNG", d.message);
    const PictureSize size = ReadHeader(d);
    ByteReader(bytes, "PNG").NeedEncoded(size_t(size.width) * size_t(size.height), kBestPixelsPerByte);
    d.picture = Bitmap::Unfilled(size.width, size.height);
    if (png_get_color_type(d.png, d.info) == PNG_COLOR_TYPE_PALETTE) {
        ReadIndexed(d);
    } else {
        ReadDirect(d);
    }
    png_read_end(d.png, nullptr);
    d.picture.SetModified(false);
    return std::move(d.picture);
}

}  // namespace dotsmith
