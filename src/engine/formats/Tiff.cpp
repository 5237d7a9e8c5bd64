/*
 * Reads a TIFF held in memory into an opaque RGB Bitmap through libtiff. ReadTiff wraps the bytes
 * in a MemoryFile, whose position the Read, Seek and Size callbacks move, and opens it with
 * OpenTiff. It then checks the declared size and has libtiff decode the whole picture into a
 * raster whose first row is the top one. Last, it flattens each pixel onto white. libtiff's first
 * error message is kept in the MemoryFile, so FailTiff can report it instead of a generic
 * fallback.
 */
#include "formats/Tiff.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Numbers.h"
#include "formats/ByteReader.h"

namespace dotsmith {

namespace {

// No single buffer libtiff makes for a picture we accept comes near this.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(2) << 30;

// The handle libtiff passes back to every callback. Seek may leave position past the end; Read
// then returns 0. error keeps only the first message.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    toff_t position = 0;
    std::string error;
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile& file = FileOf(handle);
    if (size <= 0 || file.position >= file.bytes.size()) return 0;
    // With 10 bytes, position 8 and a request of 4, n = min(4, 2) = 2, so a short file gives a
    // short read rather than an overrun.
    const size_t n = std::min<size_t>(size_t(size), file.bytes.size() - size_t(file.position));
    std::memcpy(buffer, file.bytes.data() + file.position, n);
    file.position += n;
    return tmsize_t(n);
}

// The file is opened read-only, so any write reports zero bytes written.
tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = FileOf(handle);
    // The base is the start, the current position or the end. An offset that would pass 64 bits
    // returns toff_t(-1) and leaves the position unchanged.
    const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : file.bytes.size();
    if (offset > UINT64_MAX - base) return toff_t(-1);
    file.position = base + offset;
    return file.position;
}

int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return FileOf(handle).bytes.size(); }

// Only the first error is formatted, truncated to 511 characters. Later ones are dropped so the
// reported message names the first failure.
int KeepError(TIFF*, void* userData, const char*, const char* format, va_list args) {
    auto* file = static_cast<MemoryFile*>(userData);
    if (file->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        file->error = text;
    }
    return 1;
}

// Warnings are discarded; only errors reach the user.
int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct CloseTiff {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Prefers libtiff's own message over the caller's fallback.
[[noreturn]] void FailTiff(const MemoryFile& file, const char* fallback) {
    FailLoad("TIFF", file.error.empty() ? fallback : file.error);
}

// The options are freed on return. The error handler writes into file, so file must outlive the
// returned handle. Any single libtiff allocation is capped at 2 GiB.
std::unique_ptr<TIFF, CloseTiff> OpenTiff(MemoryFile& file) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreWarning, &file);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
    // "m": no memory mapping; every read goes through the bounds-checked Read.
    std::unique_ptr<TIFF, CloseTiff> tiff(
        TIFFClientOpenExt("TIFF", "rm", &file, Read, Write, Seek, Close, Size, nullptr, nullptr, options.get()));
    // A null handle means the header could not be read; the fallback applies only when libtiff
    // gave no message.
    if (!tiff) FailTiff(file, "not a TIFF file");
    return tiff;
}

}  // namespace

bool LooksLikeTiff(std::span<const uint8_t> bytes) {
    if (bytes.size() < 8) return false;
    // A byte-order mark, II or MM, followed by 42 (classic TIFF) or 43 (BigTIFF) in that byte
    // order.
    const bool little = bytes[0] == 'I' && bytes[1] == 'I' && bytes[3] == 0 && (bytes[2] == 42 || bytes[2] == 43);
    const bool big = bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43);
    return little || big;
}

Bitmap ReadTiff(std::span<const uint8_t> bytes) {
    MemoryFile file{bytes, 0, {}};
    auto tiff = OpenTiff(file);
    // Both start at 0, so a missing width or height tag leaves 0 and fails below as a bad size.
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0) FailTiff(file, "bad picture size");
    CheckPictureSize(width, height);
    char message[1024] = {};
    // Rejects sample layouts that libtiff's RGBA interface cannot convert, with its reason in
    // message.
    if (!TIFFRGBAImageOK(tiff.get(), message)) FailLoad("TIFF", message);
    // One 32-bit pixel per picture pixel. CheckPictureSize above has already bounded width times
    // height.
    std::vector<uint32_t> raster(size_t(width) * height);
    // ORIENTATION_TOPLEFT makes the raster's first row the picture's top row whatever the file
    // declares. The final 1 stops decoding at the first error.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) {
        FailTiff(file, "damaged image data");
    }
    Bitmap picture(static_cast<int>(width), static_cast<int>(height));
    const uint32_t* pixel = raster.data();
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.RawScanLine(y);
        for (int x = 0; x < picture.Width(); ++x, ++pixel) {
            // libtiff hands alpha premultiplied: white shows through by adding the rest.
            const int paper = 255 - int(TIFFGetA(*pixel));
            StorePixel(row + 3 * x, RGB(ClampByte(int(TIFFGetR(*pixel)) + paper),
                                        ClampByte(int(TIFFGetG(*pixel)) + paper),
                                        ClampByte(int(TIFFGetB(*pixel)) + paper)));
        }
    }
    // A freshly read picture starts unmodified.
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
