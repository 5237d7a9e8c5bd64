#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/FileIO.h"

namespace dotsmith {

// Writes one zlib stream to a sink piece by piece, so that neither the whole
// input nor the whole output is ever held. Each piece is deflated on its own,
// with the input before it as deflate's dictionary, and ends on a byte
// boundary; a piece that repeats itself little (a photo's filtered rows) is
// Huffman-coded alone, which packs it smaller and several times faster than
// searching it for matches.
class ZlibWriter {
public:
    // effort: 1 (fastest) to 9 (smallest) for pieces worth searching.
    ZlibWriter(ByteSink& sink, int effort);

    // The last piece ends the stream; nothing may follow it.
    void Write(std::span<const uint8_t> piece, bool last);

private:
    void KeepHistory(std::span<const uint8_t> piece);

    ByteSink& sink_;
    int effort_;
    uint32_t checksum_;
    std::vector<uint8_t> history_;  // the input's last bytes, deflate's window
    std::vector<uint8_t> output_;
};

}  // namespace dotsmith
