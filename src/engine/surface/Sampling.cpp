/*
 * Gathers chosen bitmap pixels, three bytes each, into a packed block one row at a time, reading
 * each source scan line once.
 */
#include "surface/Sampling.h"

#include <cstring>

namespace dotsmith {

void SamplePixels(const Bitmap& source, std::span<const int> columns, std::span<const int> rows, uint8_t* block,
                  size_t stride) {
    for (size_t j = 0; j < rows.size(); ++j) {
        const uint8_t* from = source.ScanLine(rows[j]);
        uint8_t* to = block + j * stride;
        for (const int column : columns) {
            std::memcpy(to, from + size_t(column) * 3, 3);
            to += 3;
        }
    }
}

}  // namespace dotsmith
