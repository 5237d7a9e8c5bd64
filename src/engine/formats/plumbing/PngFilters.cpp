/*
 * Filters each row of 3-byte pixels with all five PNG filters into scratch buffers that
 * PngRowFilter keeps, scores each result by the summed magnitude of its bytes read as signed, and
 * writes the type byte of the cheapest followed by its bytes. Every filter reads kMargin bytes
 * before both row and above, so callers must supply that zeroed margin.
 */
#include "formats/plumbing/PngFilters.h"

#include <cstdlib>
#include <cstring>

namespace dotsmith {

namespace {

// Each filter is one plain loop over the row's bytes, which the compiler
// turns into vector instructions; left and upLeft lie kMargin bytes back.
constexpr ptrdiff_t kLeft = ptrdiff_t(PngRowFilter::kMargin);

void FilterNone(const uint8_t* x, const uint8_t*, uint8_t* out, size_t n) { std::memcpy(out, x, n); }

void FilterSub(const uint8_t* x, const uint8_t*, uint8_t* out, size_t n) {
    // The byte kMargin back is the same channel of the pixel to the left; for the first pixel it
    // is the zero margin, so out equals x.
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(x[i] - x[ptrdiff_t(i) - kLeft]);
}

void FilterUp(const uint8_t* x, const uint8_t* up, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(x[i] - up[i]);
}

void FilterAverage(const uint8_t* x, const uint8_t* up, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t a = x[ptrdiff_t(i) - kLeft], b = up[i];
        // floor((a + b) / 2) without leaving eight bits.
        out[i] = uint8_t(x[i] - ((a & b) + ((a ^ b) >> 1)));
    }
}

void FilterPaeth(const uint8_t* x, const uint8_t* up, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int16_t a = x[ptrdiff_t(i) - kLeft], b = up[i], c = up[ptrdiff_t(i) - kLeft];
        // int16_t holds a + b - 2c, which spans -510 to 510. Example: a=10, b=20, c=15 gives pa=5,
        // pb=5, pc=0, so c is the predictor.
        const int16_t pa = int16_t(std::abs(b - c)), pb = int16_t(std::abs(a - c)), pc = int16_t(std::abs(a + b - 2 * c));
        // Ties go to a first, then b.
        const int16_t predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        out[i] = uint8_t(x[i] - predictor);
    }
}

uint64_t SignedMagnitude(const uint8_t* bytes, size_t n) {
    uint64_t sum = 0;
    // A byte read as signed costs its distance from zero, so 0x01 and 0xFF both cost 1, and 0x80
    // costs 128.
    for (size_t i = 0; i < n; ++i) sum += uint8_t(std::abs(int8_t(bytes[i])));
    return sum;
}

using FilterFunction = void (*)(const uint8_t*, const uint8_t*, uint8_t*, size_t);
// In the order of PNG's filter type numbers.
constexpr std::array<FilterFunction, 5> kFilters = {FilterNone, FilterSub, FilterUp, FilterAverage, FilterPaeth};

}  // namespace

PngRowFilter::PngRowFilter(size_t rowBytes) : rowBytes_(rowBytes) {
    // One buffer per filter, kept across calls, so Filter allocates nothing per row.
    for (auto& candidate : candidates_) candidate.resize(rowBytes);
}

void PngRowFilter::Filter(const uint8_t* row, const uint8_t* above, uint8_t* out) {
    size_t best = 0;
    uint64_t bestCost = UINT64_MAX;
    for (size_t type = 0; type < kFilters.size(); ++type) {
        kFilters[type](row, above, candidates_[type].data(), rowBytes_);
        const uint64_t cost = SignedMagnitude(candidates_[type].data(), rowBytes_);
        // Strict less keeps the lowest type number on ties, so None wins any tie.
        if (cost < bestCost) {
            bestCost = cost;
            best = type;
        }
    }
    // out must hold rowBytes_ + 1 bytes: the type byte, then the filtered row.
    out[0] = uint8_t(best);
    std::memcpy(out + 1, candidates_[best].data(), rowBytes_);
}

}  // namespace dotsmith
