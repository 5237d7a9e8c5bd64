#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "core/Error.h"
#include "formats/Png.h"
#include "formats/PngFilters.h"

namespace dotsmith {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Readers take chunks of any length; a megabyte keeps each CRC pass in cache.
constexpr size_t kLargestIdat = size_t(1) << 20;
// Filtering takes about a tenth of the time deflate does, and deflate cannot
// tell how far it has come: the rows filtered fill the first tenth of the scale.
constexpr int kProgressSteps = 1000;
constexpr int kFilteredSteps = kProgressSteps / 10;

void PutU32BE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

void PutChunk(ByteSink& sink, std::string_view type, std::span<const uint8_t> data) {
    std::array<uint8_t, 8> head{};
    PutU32BE(head.data(), uint32_t(data.size()));
    std::copy(type.begin(), type.end(), head.begin() + 4);
    uint32_t crc = libdeflate_crc32(0, head.data() + 4, 4);
    // A null buffer would start the sum over.
    if (!data.empty()) crc = libdeflate_crc32(crc, data.data(), data.size());
    std::array<uint8_t, 4> tail{};
    PutU32BE(tail.data(), crc);
    sink.Put(head);
    sink.Put(data);
    sink.Put(tail);
}

void PutHeader(ByteSink& sink, const Bitmap& picture) {
    std::array<uint8_t, 13> header{};
    PutU32BE(header.data(), uint32_t(picture.Width()));
    PutU32BE(header.data() + 4, uint32_t(picture.Height()));
    header[8] = 8;   // bits per sample
    header[9] = 2;   // RGB
    // Compression, filter method and interlace stay 0.
    sink.Put(kSignature);
    PutChunk(sink, "IHDR", header);
}

// The picture as PNG's filtered scan lines: each row's filter type byte,
// then the row. Rows are read once, straight from the picture.
PixelStore FilteredRows(const Bitmap& picture, const FileProgress& progress) {
    const size_t rowBytes = picture.RowBytes();
    const size_t margin = PngRowFilter::kMargin;
    PixelStore filtered((rowBytes + 1) * size_t(picture.Height()));
    std::array<std::vector<uint8_t>, 2> rows = {std::vector<uint8_t>(margin + rowBytes, 0),
                                                std::vector<uint8_t>(margin + rowBytes, 0)};
    PngRowFilter filter(rowBytes);
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = rows[size_t(y) % 2].data() + margin;
        const uint8_t* above = rows[size_t(y + 1) % 2].data() + margin;
        SwapRedAndBlue(picture.ScanLine(y), row, size_t(picture.Width()));
        filter.Filter(row, above, filtered.data() + size_t(y) * (rowBytes + 1));
        ReportRows(progress, int(int64_t(y + 1) * kFilteredSteps / picture.Height()), kProgressSteps);
    }
    return filtered;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

PixelStore Compress(const PixelStore& data, int level) {
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level));
    if (!compressor) throw Error("Not enough memory to write a PNG file.");
    PixelStore compressed(libdeflate_zlib_compress_bound(compressor.get(), data.size()));
    const size_t size =
        libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), compressed.data(), compressed.size());
    if (size == 0) throw Error("Cannot write PNG: the compressed pixels do not fit.");
    compressed.resize(size);
    return compressed;
}

}  // namespace

void WritePng(const Bitmap& picture, ByteSink& sink, const PngSettings& settings, const FileProgress& progress) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as PNG.");
    if (settings.compressionLevel < kFastestPngLevel || settings.compressionLevel > kSmallestPngLevel) {
        throw Error("The PNG compression level must lie between 1 and 12.");
    }
    const PixelStore compressed = Compress(FilteredRows(picture, progress), settings.compressionLevel);
    PutHeader(sink, picture);
    for (size_t at = 0; at < compressed.size(); at += kLargestIdat) {
        PutChunk(sink, "IDAT", std::span(compressed).subspan(at, std::min(kLargestIdat, compressed.size() - at)));
    }
    PutChunk(sink, "IEND", {});
    ReportRows(progress, kProgressSteps, kProgressSteps);
}

std::vector<uint8_t> EncodePng(const Bitmap& picture, const PngSettings& settings) {
    VectorSink sink;
    WritePng(picture, sink, settings);
    return sink.Take();
}

}  // namespace dotsmith
