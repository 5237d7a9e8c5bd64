#include "formats/classic/Tiff.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Numbers.h"
#include "formats/registry/ByteReader.h"
#include "formats/plumbing/TiffClient.h"

namespace dotsmith {

namespace {

// No single buffer libtiff makes for a picture we accept comes near this.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(2) << 30;

// The file being read, and the damage its codecs report: they report a
// row they cannot decode as a warning and fill it in, so while pixels are
// read such a warning is damage.
struct ReadFile final : TiffSourceFile {
    using TiffSourceFile::TiffSourceFile;

    bool decoding = false;
    std::string damage;
};

// Says the strip's JPEG frame differs from the strip's size, which the
// decoder handles; everything else a codec warns about is a lost row.
bool HarmlessWarning(const char* module) { return module && std::strcmp(module, "JPEGPreDecode") == 0; }

int KeepDamage(TIFF*, void* userData, const char* module, const char* format, va_list args) {
    auto* file = static_cast<ReadFile*>(static_cast<TiffClientFile*>(userData));
    if (file->decoding && file->damage.empty() && !HarmlessWarning(module)) file->damage = TiffMessage(format, args);
    return 1;
}

[[noreturn]] void FailTiff(const ReadFile& file, const char* fallback) {
    FailLoad("TIFF", file.error.empty() ? fallback : file.error);
}

TiffPointer OpenTiff(ReadFile& file) {
    TiffPointer tiff = OpenTiffClient(file, {.mode = "r", .onWarning = KeepDamage, .largestAllocation = kMaxSingleAllocation});
    if (!tiff) FailTiff(file, "not a TIFF file");
    return tiff;
}

// The width and height, refused when libtiff cannot draw the picture.
PictureSize CheckedSize(TIFF* tiff, const ReadFile& file) {
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0) FailTiff(file, "bad picture size");
    CheckPictureSize(width, height);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message)) FailLoad("TIFF", message);
    return {int(width), int(height)};
}

// The most decoded bytes one byte of a codec's data can give. Fax codes
// spend at least one bit on every row whatever its width. For the codecs not
// listed (zstd, xz, JBIG ...) the bound is generous: past the best the
// general-purpose compressors reach on runs of one byte.
constexpr double kUnlistedCodecRatio = 65536;

double BestRatio(uint16_t compression, uint64_t rowBytes) {
    switch (compression) {
        case COMPRESSION_NONE: return 1;
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTRLEW:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4: return double(rowBytes) * 8;
        case COMPRESSION_PACKBITS: return 64;               // two bytes repeat one 128 times
        case COMPRESSION_LZW: return 4096.0 * 8 / 12;        // a twelve-bit code for up to 4096 bytes
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE: return 1032;
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG: return 1024;                // a few bits for a flat 8 x 8 block
        default: return kUnlistedCodecRatio;
    }
}

// Refuses, before the picture is allocated, a file too short to hold its
// rows even at its codec's densest coding.
void CheckRowsAreBacked(TIFF* tiff, size_t fileSize) {
    uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    uint32_t height = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    const uint64_t rowBytes = TIFFScanlineSize64(tiff);
    const double ratio = BestRatio(compression, rowBytes);
    const double rows = double(height) * (planar == PLANARCONFIG_SEPARATE ? samples : 1);
    if (double(rowBytes) * rows / ratio > double(fileSize)) FailLoad("TIFF", "file is truncated");
}

// Rows libtiff decodes together: one strip, or one row of tiles.
uint32_t RowsPerBand(TIFF* tiff, uint32_t height) {
    uint32_t rows = 0;
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    }
    return std::clamp<uint32_t>(rows, 1, height);
}

// A band of libtiff's RGBA pixels. Left unzeroed, like the picture, so that
// the memory of a band is only taken as the codec fills it: a short file
// that declares a vast strip fails before it has cost much.
using RgbaBand = std::vector<uint32_t, UninitialisedAllocator<uint32_t>>;

// libtiff's conversion of any photometric to RGBA, run one band at a time so
// that only a band, never the whole picture, is held at four bytes a pixel.
class RgbaImage {
public:
    explicit RgbaImage(TIFF* tiff) {
        char message[1024] = {};
        if (!TIFFRGBAImageBegin(&image_, tiff, 1, message)) FailLoad("TIFF", message);
        image_.req_orientation = ORIENTATION_TOPLEFT;
    }
    ~RgbaImage() { TIFFRGBAImageEnd(&image_); }
    RgbaImage(const RgbaImage&) = delete;
    RgbaImage& operator=(const RgbaImage&) = delete;

    // Rows top.. of the file, top is the first row of a band.
    bool ReadRows(uint32_t top, uint32_t rows, RgbaBand& band) {
        image_.row_offset = int(top);
        image_.col_offset = 0;
        return TIFFRGBAImageGet(&image_, band.data(), image_.width, rows) != 0;
    }

    // The picture row of a band's first row: files stored from the bottom
    // up come flipped within the band and fill the picture from its foot.
    int FirstPictureRow(uint32_t top, uint32_t rows) const {
        switch (image_.orientation) {
            case ORIENTATION_BOTLEFT:
            case ORIENTATION_BOTRIGHT:
            case ORIENTATION_LEFTBOT:
            case ORIENTATION_RIGHTBOT: return int(image_.height - top - rows);
            default: return int(top);
        }
    }

private:
    TIFFRGBAImage image_{};
};

void StoreBand(const RgbaBand& band, int firstRow, uint32_t rows, Bitmap& picture) {
    const uint32_t* pixel = band.data();
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* row = picture.RawScanLine(firstRow + int(r));
        for (int x = 0; x < picture.Width(); ++x, ++pixel) {
            // libtiff hands alpha premultiplied: white shows through by adding the rest.
            const int paper = 255 - int(TIFFGetA(*pixel));
            StorePixel(row + 3 * x, RGB(ClampByte(int(TIFFGetR(*pixel)) + paper),
                                        ClampByte(int(TIFFGetG(*pixel)) + paper),
                                        ClampByte(int(TIFFGetB(*pixel)) + paper)));
        }
    }
}

}  // namespace

bool LooksLikeTiff(std::span<const uint8_t> bytes) {
    if (bytes.size() < 8) return false;
    const bool little = bytes[0] == 'I' && bytes[1] == 'I' && bytes[3] == 0 && (bytes[2] == 42 || bytes[2] == 43);
    const bool big = bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43);
    return little || big;
}

const size_t kLooksLikeTiffReads = 8;

PictureSize ReadTiffSize(std::span<const uint8_t> bytes) {
    MemorySource source(bytes);
    ReadFile file(source);
    auto tiff = OpenTiff(file);
    return CheckedSize(tiff.get(), file);
}

namespace {

// The embedded ICC profile of the open file.
PictureMetadata MetadataOf(TIFF* tiff) {
    PictureMetadata metadata;
    uint32_t length = 0;
    const uint8_t* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) && profile) {
        metadata.iccProfile.assign(profile, profile + length);
    }
    return metadata;
}

}  // namespace

PictureMetadata ReadTiffMetadata(std::span<const uint8_t> bytes) {
    MemorySource source(bytes);
    ReadFile file(source);
    return MetadataOf(OpenTiff(file).get());
}

DecodedPicture DecodeTiff(ByteSource& source, const FileProgress& progress) {
    ReadFile file(source);
    auto tiff = OpenTiff(file);
    const PictureSize size = CheckedSize(tiff.get(), file);
    RgbaImage image(tiff.get());
    CheckRowsAreBacked(tiff.get(), source.Size());
    // Every band is stored whole, so the picture needs no white first, and
    // its memory is only taken band by band as the file's data fills it.
    Bitmap picture = Bitmap::Unfilled(size.width, size.height);
    file.decoding = true;
    const uint32_t bandRows = RowsPerBand(tiff.get(), uint32_t(size.height));
    RgbaBand band(size_t(size.width) * bandRows);
    for (uint32_t top = 0; top < uint32_t(size.height); top += bandRows) {
        const uint32_t rows = std::min(bandRows, uint32_t(size.height) - top);
        if (!image.ReadRows(top, rows, band)) FailTiff(file, "damaged image data");
        if (!file.damage.empty()) FailLoad("TIFF", file.damage);
        StoreBand(band, image.FirstPictureRow(top, rows), rows, picture);
        ReportRows(progress, int(top + rows), size.height);
    }
    picture.SetModified(false);
    return {std::move(picture), MetadataOf(tiff.get())};
}

Bitmap ReadTiff(std::span<const uint8_t> bytes) {
    MemorySource source(bytes);
    return DecodeTiff(source).picture;
}

}  // namespace dotsmith
