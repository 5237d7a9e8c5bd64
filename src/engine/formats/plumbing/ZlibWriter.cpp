#include "formats/plumbing/ZlibWriter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <memory>
#include <thread>

#include "core/Error.h"
#include "core/Owned.h"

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

using Compressor = Owned<libdeflate_compressor, libdeflate_free_compressor>;

Compressor NewCompressor(int level) {
    Compressor compressor(libdeflate_alloc_compressor(level));
    if (!compressor) OutOfMemory();
    return compressor;
}

// Raw deflate of bytes into the front of out, grown as needed.
std::span<const uint8_t> DeflateInto(libdeflate_compressor* compressor, std::span<const uint8_t> bytes,
                                     std::vector<uint8_t>& out) {
    out.resize(std::max(out.size(), libdeflate_deflate_compress_bound(compressor, bytes.size())));
    const size_t size = libdeflate_deflate_compress(compressor, bytes.data(), bytes.size(), out.data(), out.size());
    if (size == 0) throw Error("Cannot compress the pixels.");
    return std::span(out).first(size);
}

}  // namespace

// What deflating a piece keeps for the next piece on the same thread:
// libdeflate's compressors cost much to set up, and a fresh output buffer
// of a megabyte costs its pages.
struct ZlibWriter::PieceCoder {
    explicit PieceCoder(int level) : probe(NewCompressor(1)), search(NewCompressor(level)) {}

    Compressor probe;
    Compressor search;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> unpacked;
};

namespace {

using PieceCoder = ZlibWriter::PieceCoder;

// Whether searching for repeats packs bytes better than coding each byte
// alone: true of flat paintings and patterns, false of photos, whose filtered
// rows hold short chance matches that cost more than the bytes they replace.
bool RepeatsPay(PieceCoder& coder, std::span<const uint8_t> bytes) {
    return double(DeflateInto(coder.probe.get(), bytes, coder.packed).size()) < 0.9 * HuffmanBytes(bytes);
}

// Feeds zlib a piece in slices it can count in 32 bits; step(flush) runs
// once or more per slice and the last slice's flush is lastFlush.
template <typename Step>
void FeedInSlices(z_stream& stream, std::span<const uint8_t> piece, int lastFlush, Step step) {
    size_t fed = 0;
    do {
        const size_t slice = std::min(piece.size() - fed, size_t(1) << 30);
        stream.next_in = const_cast<Bytef*>(piece.data() + fed);
        stream.avail_in = uInt(slice);
        fed += slice;
        step(fed < piece.size() ? Z_NO_FLUSH : lastFlush);
    } while (fed < piece.size());
}

// A piece of raw deflate that searches no repeats: each byte Huffman-coded,
// going on from dictionary, the input just before it. Ends on a byte
// boundary, or ends the stream when last.
std::vector<uint8_t> HuffmanPiece(std::span<const uint8_t> dictionary, std::span<const uint8_t> piece, bool last) {
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, kMemoryLevel, Z_HUFFMAN_ONLY) != Z_OK) OutOfMemory();
    const Owned<z_stream, deflateEnd> ender(&stream);
    if (!dictionary.empty()) deflateSetDictionary(&stream, dictionary.data(), uInt(dictionary.size()));
    std::vector<uint8_t> packed(deflateBound(&stream, piece.size()) + 16);
    stream.next_out = packed.data();
    FeedInSlices(stream, piece, last ? Z_FINISH : Z_SYNC_FLUSH, [&](int flush) {
        do {
            if (stream.next_out == packed.data() + packed.size()) {
                const size_t used = packed.size();
                packed.resize(used + kOutputBuffer);
                stream.next_out = packed.data() + used;
            }
            stream.avail_out = uInt(packed.data() + packed.size() - stream.next_out);
            if (deflate(&stream, flush) == Z_STREAM_ERROR) throw Error("Cannot compress the pixels.");
        } while (stream.avail_out == 0);
    });
    packed.resize(size_t(stream.next_out - packed.data()));
    return packed;
}

// Where, in bits from its start, a raw deflate stream's last block begins
// and where it ends: found by inflating it a block at a time.
struct LastBlock {
    uint64_t headerBit = 0;
    uint64_t endBit = 0;
};

LastBlock FindLastBlock(std::span<const uint8_t> packed, std::vector<uint8_t>& unpacked) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) OutOfMemory();
    const Owned<z_stream, inflateEnd> ender(&stream);
    // Inflate keeps its own window, so the output may go round one buffer.
    unpacked.resize(kWindow * 2);
    LastBlock last;
    FeedInSlices(stream, packed, Z_BLOCK, [&](int) {
        // data_type tells the bits taken but not used (its low six bits),
        // whether the last block has been entered (64) and whether inflate
        // stands on a block boundary (128).
        for (;;) {
            if (stream.avail_out == 0 || stream.next_out == nullptr) {
                stream.next_out = unpacked.data();
                stream.avail_out = uInt(unpacked.size());
            }
            const int result = inflate(&stream, Z_BLOCK);
            if (result == Z_BUF_ERROR && stream.avail_in == 0) return;  // all taken, nothing pending
            if (result != Z_OK && result != Z_STREAM_END) throw Error("Cannot compress the pixels.");
            const bool boundary = (stream.data_type & 128) != 0;
            const uint64_t bit = uint64_t(stream.total_in) * 8 - uint64_t(stream.data_type & 63);
            if (boundary && (stream.data_type & 64) == 0) last.headerBit = bit;
            if (boundary && (stream.data_type & 64) != 0) last.endBit = bit;
            if (result == Z_STREAM_END || (stream.avail_in == 0 && stream.avail_out != 0)) return;
        }
    });
    if (last.endBit == 0) throw Error("Cannot compress the pixels.");
    return last;
}

// libdeflate packs repeating rows far faster than zlib at the same size,
// but ends every stream it writes. A piece that others follow has its last
// block's final flag cleared and an empty stored block after it, which
// brings it to a byte boundary as zlib's sync flush does; it takes nothing
// from the pieces before it.
std::vector<uint8_t> RepeatsPiece(PieceCoder& coder, std::span<const uint8_t> piece, bool last) {
    const std::span<const uint8_t> deflated = DeflateInto(coder.search.get(), piece, coder.packed);
    std::vector<uint8_t> packed(deflated.begin(), deflated.end());
    if (last) return packed;
    const LastBlock block = FindLastBlock(packed, coder.unpacked);
    packed[block.headerBit / 8] &= uint8_t(~(1u << (block.headerBit % 8)));
    // The stored block's three header bits, all zero, then zeros up to the
    // byte boundary, then its length 0 and the length's complement.
    const uint64_t headerEnd = block.endBit + 3;
    packed.resize((headerEnd + 7) / 8, 0);
    if (block.endBit % 8 != 0) packed[block.endBit / 8] &= uint8_t((1u << (block.endBit % 8)) - 1);
    for (size_t i = (block.endBit + 7) / 8; i < packed.size(); ++i) packed[i] = 0;
    packed.insert(packed.end(), {0x00, 0x00, 0xFF, 0xFF});
    return packed;
}

// One piece of raw deflate: repeats searched where they pay (paintings,
// patterns), each byte Huffman-coded alone where they do not (a photo's
// filtered rows).
std::vector<uint8_t> DeflatePiece(PieceCoder& coder, std::span<const uint8_t> dictionary,
                                  std::span<const uint8_t> piece, bool last) {
    if (RepeatsPay(coder, piece.first(std::min(piece.size(), kProbeBytes)))) return RepeatsPiece(coder, piece, last);
    return HuffmanPiece(dictionary, piece, last);
}

void PutU32BE(ByteSink& sink, uint32_t v) {
    const std::array<uint8_t, 4> bytes = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    sink.Put(bytes);
}

}  // namespace

ZlibWriter::ZlibWriter(ByteSink& sink, int level)
    : sink_(sink), level_(level), checksum_(uint32_t(adler32(0, nullptr, 0))) {
    // Deflate with a 32 KiB window, no preset dictionary; the header's check
    // bits make it a multiple of 31.
    constexpr std::array<uint8_t, 2> header = {0x78, 0x9C};
    sink_.Put(header);
}

ZlibWriter::~ZlibWriter() = default;

size_t ZlibWriter::PiecesAtOnce() { return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostThreads); }

void ZlibWriter::Write(const std::vector<std::span<const uint8_t>>& pieces, bool last) {
    std::vector<std::vector<uint8_t>> dictionaries;
    for (const std::span<const uint8_t> piece : pieces) {
        dictionaries.push_back(history_);
        KeepHistory(piece);
        checksum_ = uint32_t(adler32_z(checksum_, piece.data(), piece.size()));
    }
    while (coders_.size() < pieces.size()) coders_.push_back(std::make_unique<PieceCoder>(level_));
    const auto pack = [&](size_t i) {
        return DeflatePiece(*coders_[i], dictionaries[i], pieces[i], last && i + 1 == pieces.size());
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
