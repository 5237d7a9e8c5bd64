/*
 * Encodes a Bitmap as a deflate-compressed 24-bit RGB TIFF, built in memory and then put to the
 * sink in one call. WriteTiff opens a MemoryFile through CreateTiff; its Read, Write and Seek
 * callbacks grow and move over a byte vector. It sets the tags, then converts and writes the
 * picture strip by strip, reporting progress after each, and finishes with the directory. The
 * handle's scope ends before sink.Put, so anything libtiff writes while closing is already in
 * file.bytes.
 */
#include "formats/TiffWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Error.h"

namespace dotsmith {

namespace {

// Large strips deflate better; this size still leaves the progress scale
// dozens of steps on a photo.
constexpr size_t kStripBytes = size_t(256) << 10;

// libtiff goes back to the header to point it at the directory it writes
// last, so the file is built in memory and handed to the sink whole.
struct MemoryFile {
    // Grows as libtiff writes. position may point past the end after a seek.
    std::vector<uint8_t> bytes;
    toff_t position = 0;
    std::string error;
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile& file = FileOf(handle);
    // Lets libtiff reread what it has already written.
    if (size <= 0 || file.position >= file.bytes.size()) return 0;
    const size_t n = std::min<size_t>(size_t(size), file.bytes.size() - size_t(file.position));
    std::memcpy(buffer, file.bytes.data() + file.position, n);
    file.position += n;
    return tmsize_t(n);
}

tmsize_t Write(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile& file = FileOf(handle);
    if (size <= 0) return 0;
    // Example: 100 bytes held, position 96, 8 bytes written: end is 104 and the vector is resized
    // to 104. A write past the end zero-fills the gap through resize.
    const size_t end = size_t(file.position) + size_t(size);
    if (end > file.bytes.size()) file.bytes.resize(end);
    std::memcpy(file.bytes.data() + file.position, buffer, size_t(size));
    file.position = end;
    return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = FileOf(handle);
    const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : file.bytes.size();
    // Any position is accepted, even past the end; the next Write extends the vector to reach it.
    file.position = base + offset;
    return file.position;
}

int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return FileOf(handle).bytes.size(); }

// Keeps libtiff's first error only, truncated to 511 characters, for FailTiff.
int KeepError(TIFF*, void* userData, const char*, const char* format, va_list args) {
    auto* file = static_cast<MemoryFile*>(userData);
    if (file->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        file->error = text;
    }
    return 1;
}

struct CloseTiff {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Throws with libtiff's first message, or a generic one when libtiff gave none.
[[noreturn]] void FailTiff(const MemoryFile& file) {
    throw Error("TIFF: " + (file.error.empty() ? std::string("the encoder failed") : file.error) + ".");
}

// Opens for writing through the callbacks above. file must outlive the handle, because the error
// handler writes into it.
std::unique_ptr<TIFF, CloseTiff> CreateTiff(MemoryFile& file) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &file);
    // "m": no memory mapping of the file being built.
    std::unique_ptr<TIFF, CloseTiff> tiff(
        TIFFClientOpenExt("TIFF", "wm", &file, Read, Write, Seek, Close, Size, nullptr, nullptr, options.get()));
    if (!tiff) FailTiff(file);
    return tiff;
}

// 8 bits times 3 samples, interleaved and top row first. Deflate with the horizontal predictor
// stores each sample as its difference from the one to its left.
void SetFields(TIFF* tiff, const Bitmap& picture, uint32_t rowsPerStrip) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(picture.Width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(picture.Height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
}

}  // namespace

// The save options are not consulted.
void WriteTiff(const Bitmap& picture, ByteSink& sink, const SaveOptions&, const FileProgress& progress) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as TIFF.");
    MemoryFile file;
    {
        const auto tiff = CreateTiff(file);
        // As many rows as fit in 256 KiB, at least 1 and at most the height. Example: width 4000
        // gives 12000-byte rows, so 262144 / 12000 = 21 rows; a picture 10 rows high gets 10.
        const int rowsPerStrip = int(std::clamp<size_t>(kStripBytes / picture.RowBytes(), 1, size_t(picture.Height())));
        SetFields(tiff.get(), picture, uint32_t(rowsPerStrip));
        // One strip buffer, sized for a full strip, is reused for every strip.
        std::vector<uint8_t> strip(picture.RowBytes() * size_t(rowsPerStrip));
        for (int top = 0; top < picture.Height(); top += rowsPerStrip) {
            // The last strip may be short: with 50 rows at 21 per strip, the strips hold 21, 21
            // and 8.
            const int rows = std::min(rowsPerStrip, picture.Height() - top);
            for (int r = 0; r < rows; ++r) {
                // Copies each row into the strip with red and blue exchanged, giving TIFF's red,
                // green, blue order.
                SwapRedAndBlue(picture.ScanLine(top + r), strip.data() + size_t(r) * picture.RowBytes(),
                               size_t(picture.Width()));
            }
            const tmsize_t size = tmsize_t(size_t(rows) * picture.RowBytes());
            // Strips are numbered from 0 in order. A negative result is a failure, reported with
            // libtiff's message.
            if (TIFFWriteEncodedStrip(tiff.get(), uint32_t(top / rowsPerStrip), strip.data(), size) < 0) {
                FailTiff(file);
            }
            ReportRows(progress, top + rows, picture.Height());
        }
        // Writes the tags collected so far and links them from the header; without it the file has
        // no directory.
        if (!TIFFWriteDirectory(tiff.get())) FailTiff(file);
    }
    // The handle is closed by now, so file.bytes is the complete TIFF.
    sink.Put(file.bytes);
}

}  // namespace dotsmith
