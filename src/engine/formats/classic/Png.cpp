#include "formats/classic/Png.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formats/registry/ByteReader.h"
#include "formats/colour/Orientation.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kPaletteColourType = 3;
// Deflate gives at most 1032 bytes for one, and a 1-bit picture packs eight
// pixels a byte: a header promising more pixels than that is a lie.
constexpr size_t kBestPixelsPerByte = 1032 * 8;

[[noreturn]] void FailPalette() { throw Error("Cannot load image. Palette in PNG file is invalid."); }

// Exactly n bytes of the source, or the file is truncated.
void ReadExactly(ByteSource& source, uint8_t* out, size_t n) {
    if (source.Read(out, n) != n) FailLoad("PNG", "file is truncated");
}

uint32_t U32BE(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// libpng accepts some broken palettes quietly (a missing or oversized PLTE,
// indices past its end become black); we walk the chunks first so that such
// a file is refused with the message users know. Leaves the source at its
// start.
void CheckPalette(ByteSource& source) {
    constexpr size_t kColourTypeAt = kSignature.size() + 8 + 9;  // past the IHDR's length, type, size and depth
    std::array<uint8_t, kColourTypeAt + 1> start{};
    ReadExactly(source, start.data(), start.size());
    if (start.back() != kPaletteColourType) {
        source.Seek(0);
        return;
    }
    source.Seek(kSignature.size() + 8 + 13 + 4);
    std::array<uint8_t, 8> chunk{};
    while (source.Size() - source.Position() >= chunk.size()) {
        ReadExactly(source, chunk.data(), chunk.size());
        const uint32_t length = U32BE(chunk.data());
        const uint8_t* type = chunk.data() + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) break;
        if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length == 0 || length % 3 != 0 || length > 3 * 256) FailPalette();
            source.Seek(0);
            return;
        }
        if (length > source.Size() - source.Position()) break;
        source.Seek(source.Position() + size_t(length) + 4);
    }
    FailPalette();
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void ReadFromSource(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    size_t count = 0;
    // Jumps skip destructors: the failure's text leaves the handler first.
    std::array<char, 512> failure{};
    try {
        count = source->Read(data, length);
    } catch (const std::exception& e) {
        std::snprintf(failure.data(), failure.size(), "%s", e.what());
    }
    if (failure[0] != 0) png_error(png, failure.data());
    if (count != length) png_error(png, "file is truncated");
}

// Everything a read needs, in one place that outlives a jump back from libpng.
struct PngDecoder {
    PngDecoder(ByteSource& source, const FileProgress& progress) : source(source), progress(progress) {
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
    ByteSource& source;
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

const size_t kLooksLikePngReads = kSignature.size();

namespace {

// Everything up to the pixels. Called after setjmp: libpng's errors jump.
PictureSize ReadHeader(PngDecoder& d) {
    png_set_read_fn(d.png, &d.source, ReadFromSource);
    png_read_info(d.png, d.info);
    const uint32_t width = png_get_image_width(d.png, d.info), height = png_get_image_height(d.png, d.info);
    CheckPictureSize(width, height);
    return {int(width), int(height)};
}

void CheckSignatureAndPalette(ByteSource& source) {
    std::array<uint8_t, kSignature.size()> start{};
    if (source.Read(start.data(), start.size()) != start.size() || !LooksLikePng(start)) {
        FailLoad("PNG", "not a PNG file");
    }
    source.Seek(0);
    CheckPalette(source);
}

// The iCCP profile and the eXIf orientation of the chunks before the pixels.
// Called after setjmp: libpng's errors jump.
PictureMetadata MetadataOf(PngDecoder& d) {
    PictureMetadata metadata;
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

}  // namespace

PictureSize ReadPngSize(std::span<const uint8_t> bytes) {
    MemorySource source(bytes);
    CheckSignatureAndPalette(source);
    PngDecoder d(source, {});
    if (setjmp(png_jmpbuf(d.png))) FailLoad("PNG", d.message);
    return ReadHeader(d);
}

PictureMetadata ReadPngMetadata(std::span<const uint8_t> bytes) {
    MemorySource source(bytes);
    PngDecoder d(source, {});
    if (setjmp(png_jmpbuf(d.png))) return {};
    ReadHeader(d);
    try {
        return MetadataOf(d);
    } catch (const Error&) {
        return {};
    }
}

DecodedPicture DecodePng(ByteSource& source, const FileProgress& progress) {
    CheckSignatureAndPalette(source);
    PngDecoder d(source, progress);
    // Only libpng calls jump back here, and the decoder holds all they change.
    if (setjmp(png_jmpbuf(d.png))) FailLoad("PNG", d.message);
    const PictureSize size = ReadHeader(d);
    NeedEncoded(source.Size(), size_t(size.width) * size_t(size.height), kBestPixelsPerByte, "PNG");
    d.picture = Bitmap::Unfilled(size.width, size.height);
    if (png_get_color_type(d.png, d.info) == PNG_COLOR_TYPE_PALETTE) {
        ReadIndexed(d);
    } else {
        ReadDirect(d);
    }
    png_read_end(d.png, nullptr);
    d.picture.SetModified(false);
    // A file that decodes is never refused for what its metadata holds.
    PictureMetadata metadata;
    try {
        metadata = MetadataOf(d);
    } catch (const Error&) {
    }
    return {std::move(d.picture), std::move(metadata)};
}

Bitmap ReadPng(std::span<const uint8_t> bytes, const FileProgress& progress) {
    MemorySource source(bytes);
    return DecodePng(source, progress).picture;
}

}  // namespace dotsmith
