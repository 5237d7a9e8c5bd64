/*
 * Saves a picture as an 8-bit RGB TIFF through libtiff into an in-memory file. CreateTiff opens
 * the file and SetFields fixes the layout and deflate compression. WriteTiff then swaps each
 * strip's rows from blue-first to red-first order, encodes them and reports progress. It writes
 * the directory and only then puts the finished bytes into the sink; any libtiff failure throws
 * through FailTiff.
 */
#include "formats/writers/TiffWriter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Error.h"
#include "formats/plumbing/TiffClient.h"

namespace dotsmith {

namespace {

// Large strips deflate better; this size still leaves the progress scale
// dozens of steps on a photo.
constexpr size_t kStripBytes = size_t(256) << 10;

[[noreturn]] void FailTiff(const TiffClientFile& file) {
    // Prefers the message the client recorded from libtiff.
    throw Error("TIFF: " + (file.error.empty() ? std::string("the encoder failed") : file.error) + ".");
}

// libtiff goes back to the header to point it at the directory it writes
// last, so the file is built in memory and handed to the sink whole.
TiffPointer CreateTiff(TiffBuiltFile& file) {
    TiffPointer tiff = OpenTiffClient(file, {.mode = "w"});
    if (!tiff) FailTiff(file);
    return tiff;
}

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

void WriteTiff(const Bitmap& picture, ByteSink& sink, const SaveOptions&, const FileProgress& progress) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as TIFF.");
    TiffBuiltFile file;
    {
        const auto tiff = CreateTiff(file);
        // About 256 KiB of rows per strip: a 12,000-byte row gives 262,144 / 12,000 = 21 rows. A
        // row longer than that still gets a strip of one, and a short picture is a single strip.
        const int rowsPerStrip = int(std::clamp<size_t>(kStripBytes / picture.RowBytes(), 1, size_t(picture.Height())));
        SetFields(tiff.get(), picture, uint32_t(rowsPerStrip));
        std::vector<uint8_t> strip(picture.RowBytes() * size_t(rowsPerStrip));
        for (int top = 0; top < picture.Height(); top += rowsPerStrip) {
            const int rows = std::min(rowsPerStrip, picture.Height() - top);
            for (int r = 0; r < rows; ++r) {
                SwapRedAndBlue(picture.ScanLine(top + r), strip.data() + size_t(r) * picture.RowBytes(),
                               size_t(picture.Width()));
            }
            const tmsize_t size = tmsize_t(size_t(rows) * picture.RowBytes());
            // Strips are numbered from the top in steps of rowsPerStrip, matching
            // TIFFTAG_ROWSPERSTRIP; the last may hold fewer rows.
            if (TIFFWriteEncodedStrip(tiff.get(), uint32_t(top / rowsPerStrip), strip.data(), size) < 0) {
                FailTiff(file);
            }
            ReportRows(progress, top + rows, picture.Height());
        }
        if (!TIFFWriteDirectory(tiff.get())) FailTiff(file);
    }
    sink.Put(file.bytes);
}

}  // namespace dotsmith
