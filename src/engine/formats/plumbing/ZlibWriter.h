#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formats/registry/FileIO.h"

namespace dotsmith {

// Writes one zlib stream to a sink piece by piece, so that neither the whole
// input nor the whole output is ever held. Each piece is deflated on its own,
// with the input before it as deflate's dictionary, and ends on a byte
// boundary, so that pieces can be deflated side by side; a piece that
// repeats itself little (a photo's filtered rows) is Huffman-coded alone,
// which packs it smaller and several times faster than searching it for
// matches, and one that repeats itself is searched on its own.
class ZlibWriter {
public:
    // level: libdeflate's, 1 (fastest) to 12 (smallest), for pieces worth
    // searching.
    ZlibWriter(ByteSink& sink, int level);
    ~ZlibWriter();

    // How many pieces Write deflates side by side: one per core.
    static size_t PiecesAtOnce();

    // Deflates the pieces, each on a thread of its own, and writes them in
    // order. The last piece of a last call ends the stream; nothing may
    // follow it.
    void Write(const std::vector<std::span<const uint8_t>>& pieces, bool last);

    struct PieceCoder;

private:
    void KeepHistory(std::span<const uint8_t> piece);

    ByteSink& sink_;
    int level_;
    uint32_t checksum_;
    std::vector<uint8_t> history_;  // the input's last bytes, deflate's window
    std::vector<std::unique_ptr<PieceCoder>> coders_;  // one for each piece deflated at once
};

}  // namespace dotsmith
