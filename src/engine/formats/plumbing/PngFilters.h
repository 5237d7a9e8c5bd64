#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dotsmith {

// The five row filters of PNG for 3-byte pixels, and the choice between them.
class PngRowFilter {
public:
    // Rows are handed over with this many zero bytes before them, so that
    // every filter reads the pixel to its left without a test.
    static constexpr size_t kMargin = 3;

    explicit PngRowFilter(size_t rowBytes);

    // Writes the filter type byte and the row filtered with the filter that
    // deflate is likely to pack best: the one whose bytes, read as signed,
    // add up to the least magnitude. above is the previous row, all zero
    // for the first. Both point at the row's first byte, past the margin.
    void Filter(const uint8_t* row, const uint8_t* above, uint8_t* out);

private:
    size_t rowBytes_;
    std::array<std::vector<uint8_t>, 5> candidates_;
};

}  // namespace dotsmith
