#include "formats/ZlibWriter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <memory>
#include <thread>

#include "core/Error.h"

namespace dotsmith {

namespace {

constexpr size_t kWindow = size_t(1) << 15;
constexpr int kMemoryLevel = 9;  // the fastest of zlib's tables
// Enough of a piece to tell whether matches pay, cheap to deflate twice.
constexpr size_t kProbeBytes = size_t(1) << 16;
// What a piece's output grows by when deflate's bound was not enough.
constexpr size_t kOutputBuffer = size_t(1) << 18;
// Each thread holds a piece and its output.
constexpr size_t kMostThreads = 4;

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

// One piece of raw deflate that goes on from dictionary, the input just
// before it; ends on a byte boundary, or ends the stream when last.
std::vector<uint8_t> DeflatePiece(std::span<const uint8_t> dictionary, std::span<const uint8_t> piece, bool last,
                                  int effort) {
    const bool repeats = RepeatsPay(piece.first(std::min(piece.size(), kProbeBytes)));
    z_stream stream{};
    if (deflateInit2(&stream, repeats ? effort : 1, Z_DEFLATED, -15, kMemoryLevel,
                     repeats ? Z_DEFAULT_STRATEGY : Z_HUFFMAN_ONLY) != Z_OK) {
        OutOfMemory();
    }
    const std::unique_ptr<z_stream, DeflateEnder> ender(&stream);
    if (!dictionary.empty()) deflateSetDictionary(&stream, dictionary.data(), uInt(dictionary.size()));
    std::vector<uint8_t> packed(deflateBound(&stream, piece.size()) + 16);
    stream.next_out = packed.data();
    // zlib counts in 32 bits: a piece is fed in slices it can count.
    size_t fed = 0;
    do {
        const size_t slice = std::min(piece.size() - fed, size_t(1) << 30);
        stream.next_in = const_cast<Bytef*>(piece.data() + fed);
        stream.avail_in = uInt(slice);
        fed += slice;
        const int flush = fed < piece.size() ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            if (stream.next_out == packed.data() + packed.size()) {
                const size_t used = packed.size();
                packed.resize(used + kOutputBuffer);
                stream.next_out = packed.data() + used;
            }
            stream.avail_out = uInt(packed.data() + packed.size() - stream.next_out);
            if (deflate(&stream, flush) == Z_STREAM_ERROR) throw Error("Cannot compress the pixels.");
        } while (stream.avail_out == 0);
    } while (fed < piece.size());
    packed.resize(size_t(stream.next_out - packed.data()));
    return packed;
}

void PutU32BE(ByteSink& sink, uint32_t v) {
    const std::array<uint8_t, 4> bytes = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    sink.Put(bytes);
}

}  // namespace

ZlibWriter::ZlibWriter(ByteSink& sink, int effort)
    : sink_(sink), effort_(effort), checksum_(uint32_t(adler32(0, nullptr, 0))) {
    // Deflate with a 32 KiB window, no preset dictionary; the header's check
    // bits make it a multiple of 31.
    constexpr std::array<uint8_t, 2> header = {0x78, 0x9C};
    sink_.Put(header);
}

size_t ZlibWriter::PiecesAtOnce() { return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostThreads); }

void ZlibWriter::Write(const std::vector<std::span<const uint8_t>>& pieces, bool last) {
    std::vector<std::vector<uint8_t>> dictionaries;
    for (const std::span<const uint8_t> piece : pieces) {
        dictionaries.push_back(history_);
        KeepHistory(piece);
        checksum_ = uint32_t(adler32_z(checksum_, piece.data(), piece.size()));
    }
    const auto pack = [&](size_t i) {
        return DeflatePiece(dictionaries[i], pieces[i], last && i + 1 == pieces.size(), effort_);
    };
    std::vector<std::future<std::vector<uint8_t>>> others;
    for (size_t i = 1; i < pieces.size(); ++i) others.push_back(std::async(std::launch::async, pack, i));
    sink_.Put(pack(0));
    for (auto& other : others) sink_.Put(other.get());
    if (last) PutU32BE(sink_, checksum_);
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
