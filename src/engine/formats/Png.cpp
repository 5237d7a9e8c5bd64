#include "formats/Png.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "formats/ByteReader.h"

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

struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    [[noreturn]] void Fail() const { FailLoad("PNG", image.message); }
};

// Palette pictures are read as indices so that an index past the palette is
// caught instead of silently painted black.
void ReadIndexed(PngImage& png, Bitmap& picture) {
    png.image.format = PNG_FORMAT_BGR_COLORMAP;
    std::vector<uint8_t> indices(size_t(picture.Width()) * size_t(picture.Height()));
    std::array<uint8_t, 3 * 256> colourMap{};
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&png.image, &white, indices.data(), 0, colourMap.data())) png.Fail();
    const unsigned entries = png.image.colormap_entries;
    const uint8_t* index = indices.data();
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.RawScanLine(y);
        for (int x = 0; x < picture.Width(); ++x, ++index) {
            if (*index >= entries) FailPalette();
            std::memcpy(row + 3 * x, colourMap.data() + 3 * *index, 3);
        }
    }
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

[[noreturn]] void WriteError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

Bitmap ReadPng(std::span<const uint8_t> bytes) {
    if (!LooksLikePng(bytes)) FailLoad("PNG", "not a PNG file");
    CheckPalette(bytes);
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) png.Fail();
    CheckPictureSize(png.image.width, png.image.height);
    ByteReader(bytes, "PNG").NeedEncoded(size_t(png.image.width) * png.image.height, kBestPixelsPerByte);
    Bitmap picture(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
    if (png.image.format & PNG_FORMAT_FLAG_COLORMAP) {
        ReadIndexed(png, picture);
    } else {
        png.image.format = PNG_FORMAT_BGR;
        const png_color white{255, 255, 255};
        if (!png_image_finish_read(&png.image, &white, picture.RawScanLine(0), 0, nullptr)) png.Fail();
    }
    picture.SetModified(false);
    return picture;
}

std::vector<uint8_t> EncodePng(const Bitmap& picture) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as PNG.");
    std::vector<uint8_t> out;
    out.reserve(picture.Pixels().size() / 2);
    std::string message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, WriteError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Error("Not enough memory to write a PNG file.");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw Error("Cannot write PNG: " + message + ".");
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(picture.Width()), png_uint_32(picture.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < picture.Height(); ++y) png_write_row(png, picture.ScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace dotsmith
