#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/Error.h"
#include "formats/classic/Png.h"
#include "formats/plumbing/PngFilters.h"
#include "formats/plumbing/ZlibWriter.h"

namespace dotsmith {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Readers take chunks of any length; a megabyte keeps each CRC pass in cache.
constexpr size_t kLargestIdat = size_t(1) << 20;
// Rows are filtered and deflated in pieces of at most a megabyte, so that
// the memory a save needs stays small, and of at most a fortieth of the
// picture, so that its progress, told once the pieces deflated side by side
// are written, moves often; pieces much smaller than the least would spend
// more on their own set-up than they save.
constexpr size_t kLargestPiece = size_t(1) << 20;
constexpr size_t kLeastPiece = size_t(1) << 18;
constexpr size_t kPiecesAtLeast = 40;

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

// The picture's rows, top to bottom, as PNG's filtered scan lines: each
// row's filter type byte, then the row.
class FilteredRows {
public:
    explicit FilteredRows(const Bitmap& picture)
        : picture_(picture),
          rows_{std::vector<uint8_t>(kMargin + picture.RowBytes(), 0), std::vector<uint8_t>(kMargin + picture.RowBytes(), 0)},
          filter_(picture.RowBytes()) {}

    size_t LineBytes() const { return picture_.RowBytes() + 1; }

    // Fills out with the next count rows' filtered lines.
    void Next(int count, uint8_t* out) {
        for (int i = 0; i < count; ++i, ++y_, out += LineBytes()) {
            uint8_t* row = rows_[size_t(y_) % 2].data() + kMargin;
            const uint8_t* above = rows_[size_t(y_ + 1) % 2].data() + kMargin;
            SwapRedAndBlue(picture_.ScanLine(y_), row, size_t(picture_.Width()));
            filter_.Filter(row, above, out);
        }
    }

private:
    static constexpr size_t kMargin = PngRowFilter::kMargin;

    const Bitmap& picture_;
    int y_ = 0;
    std::array<std::vector<uint8_t>, 2> rows_;  // this row and the one above, with their margins
    PngRowFilter filter_;
};

// The compressed pixels as IDAT chunks of at most kLargestIdat bytes.
class IdatSink final : public ByteSink {
public:
    explicit IdatSink(ByteSink& file) : file_(file) { pending_.reserve(kLargestIdat); }

    void Put(std::span<const uint8_t> bytes) override {
        while (!bytes.empty()) {
            const size_t taken = std::min(bytes.size(), kLargestIdat - pending_.size());
            pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + ptrdiff_t(taken));
            bytes = bytes.subspan(taken);
            if (pending_.size() == kLargestIdat) Flush();
        }
    }

    void Flush() {
        if (pending_.empty()) return;
        PutChunk(file_, "IDAT", pending_);
        pending_.clear();
    }

private:
    ByteSink& file_;
    std::vector<uint8_t> pending_;
};

}  // namespace

void WritePng(const Bitmap& picture, ByteSink& sink, const PngSettings& settings, const FileProgress& progress) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as PNG.");
    if (settings.compressionLevel < kFastestPngLevel || settings.compressionLevel > kSmallestPngLevel) {
        throw Error("The PNG compression level must lie between 1 and 12.");
    }
    PutHeader(sink, picture);
    IdatSink idat(sink);
    ZlibWriter zlib(idat, settings.compressionLevel);
    FilteredRows rows(picture);
    const int height = picture.Height();
    const size_t pieceBytes = std::clamp(rows.LineBytes() * size_t(height) / kPiecesAtLeast, kLeastPiece, kLargestPiece);
    const int rowsPerPiece = int(std::clamp(pieceBytes / rows.LineBytes(), size_t(1), size_t(height)));
    std::vector<std::vector<uint8_t>> buffers(ZlibWriter::PiecesAtOnce());
    for (int y = 0; y < height;) {
        std::vector<std::span<const uint8_t>> pieces;
        for (std::vector<uint8_t>& buffer : buffers) {
            if (y == height) break;
            const int count = std::min(rowsPerPiece, height - y);
            buffer.resize(size_t(count) * rows.LineBytes());
            rows.Next(count, buffer.data());
            pieces.emplace_back(buffer);
            y += count;
        }
        zlib.Write(pieces, y == height);
        if (y < height) ReportRows(progress, y, height);
    }
    idat.Flush();
    PutChunk(sink, "IEND", {});
    ReportRows(progress, height, height);
}

std::vector<uint8_t> EncodePng(const Bitmap& picture, const PngSettings& settings) {
    VectorSink sink;
    WritePng(picture, sink, settings);
    return sink.Take();
}

}  // namespace dotsmith
