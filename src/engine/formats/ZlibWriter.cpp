#include "formats/ZlibWriter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/Error.h"

namespace dotsmith {

namespace {

constexpr size_t kWindow = size_t(1) << 15;
constexpr int kMemoryLevel = 9;  // the fastest of zlib's tables
// Enough of a piece to tell whether matches pay, cheap to deflate twice.
constexpr size_t kProbeBytes = size_t(1) << 16;
constexpr size_t kOutputBuffer = size_t(1) << 18;

[[noreturn]] void OutOfMemory() { throw Error("Not enough memory to compress the pixels."); }

// About the bytes Huffman coding of each byte on its own needs: a code is
// never shorter than a bit.
double HuffmanBytes(std::span<const uint8_t> bytes) {
    std::array<size_t, 256> counts{};
    for (const uint8_t b : bytes) ++counts[b];
    double bits = 0;
    const double total = double(bytes.size());
    for (const size_t count : counts) {
        if (count != 0) bits += double(count) * std::max(1.0, -std::log2(double(count) / total));
    }
    return bits / 8;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Whether searching for repeats packs bytes better than coding each byte
// alone: true of flat paintings and patterns, false of photos, whose filtered
// rows hold short chance matches that cost more than the bytes they replace.
bool RepeatsPay(std::span<const uint8_t> bytes) {
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> quick(libdeflate_alloc_compressor(1));
    if (!quick) OutOfMemory();
    std::vector<uint8_t> packed(libdeflate_deflate_compress_bound(quick.get(), bytes.size()));
    const size_t size = libdeflate_deflate_compress(quick.get(), bytes.data(), bytes.size(), packed.data(), packed.size());
    return double(size) < 0.9 * HuffmanBytes(bytes);
}

struct DeflateEnder {
    void operator()(z_stream* stream) const { deflateEnd(stream); }
};

void PutU32BE(ByteSink& sink, uint32_t v) {
    const std::array<uint8_t, 4> bytes = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    sink.Put(bytes);
}

}  // namespace

ZlibWriter::ZlibWriter(ByteSink& sink, int effort)
    : sink_(sink), effort_(effort), checksum_(uint32_t(adler32(0, nullptr, 0))), output_(kOutputBuffer) {
    // Deflate with a 32 KiB window, no preset dictionary; the header's check
    // bits make it a multiple of 31.
    constexpr std::array<uint8_t, 2> header = {0x78, 0x9C};
    sink_.Put(header);
}

void ZlibWriter::Write(std::span<const uint8_t> piece, bool last) {
    const bool repeats = RepeatsPay(piece.first(std::min(piece.size(), kProbeBytes)));
    z_stream stream{};
    if (deflateInit2(&stream, repeats ? effort_ : 1, Z_DEFLATED, -15, kMemoryLevel,
                     repeats ? Z_DEFAULT_STRATEGY : Z_HUFFMAN_ONLY) != Z_OK) {
        OutOfMemory();
    }
    const std::unique_ptr<z_stream, DeflateEnder> ender(&stream);
    if (!history_.empty()) deflateSetDictionary(&stream, history_.data(), uInt(history_.size()));
    // zlib counts in 32 bits: a piece is fed in slices it can count.
    size_t fed = 0;
    int status = Z_OK;
    do {
        const size_t slice = std::min(piece.size() - fed, size_t(1) << 30);
        stream.next_in = const_cast<Bytef*>(piece.data() + fed);
        stream.avail_in = uInt(slice);
        fed += slice;
        const int flush = fed < piece.size() ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            stream.next_out = output_.data();
            stream.avail_out = uInt(output_.size());
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) throw Error("Cannot compress the pixels.");
            sink_.Put(std::span(output_).first(output_.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    } while (fed < piece.size());
    checksum_ = uint32_t(adler32_z(checksum_, piece.data(), piece.size()));
    if (last) {
        PutU32BE(sink_, checksum_);
    } else {
        KeepHistory(piece);
    }
}

void ZlibWriter::KeepHistory(std::span<const uint8_t> piece) {
    if (piece.size() >= kWindow) {
        history_.assign(piece.end() - ptrdiff_t(kWindow), piece.end());
        return;
    }
    history_.insert(history_.end(), piece.begin(), piece.end());
    if (history_.size() > kWindow) history_.erase(history_.begin(), history_.end() - ptrdiff_t(kWindow));
}

}  // namespace dotsmith
