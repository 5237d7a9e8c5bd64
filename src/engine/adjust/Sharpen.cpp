/*
 * Sharpens by unsharp mask. A Gaussian kernel built from the radius gives integer weights that sum
 * to 2^12. Rows are split into bands across the cores, and each band gets its own BandSharpener.
 * That sharpener blurs source rows along their length into a ring of 16-bit rows, blurs a window
 * of those rows across, then moves each byte away from the blur by amount unless the difference
 * lies under the threshold. The plain and AVX2 builds of the same row loops are picked at run
 * time.
 */
#include "adjust/Sharpen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "adjust/CpuLoops.h"
#include "effects/RowBands.h"

namespace dotsmith {

namespace {

// The blur runs in fixed point: weights that add up to 2^12, and blurred
// rows held with 8 bits below the level, so that the difference from the
// blur keeps a fraction of a level even after amount multiplies it.
constexpr int kWeightBits = 12;
// A blurred level of 100.5 is held as 25728. A flat 255 row gives 65280, which still fits in
// uint16.
constexpr int kFractionBits = 8;

struct Kernel {
    // Sharpen's radius of 1 gives reach 3, so 7 taps; its radius of 20 gives 121.
    int reach = 0;               // taps either side of the middle
    std::vector<int32_t> weight;  // 2 * reach + 1 of them
};

Kernel GaussianKernel(double sigma) {
    Kernel kernel;
    // At least one tap either side: sigma 0.1 gives ceil(0.3) = 1.
    kernel.reach = std::max(1, int(std::ceil(3 * sigma)));
    // Each tap weighs the Gaussian's share over its pixel's width.
    const auto below = [sigma](double x) { return std::erf(x / (sigma * std::numbers::sqrt2)) / 2; };
    std::vector<double> exact(size_t(2 * kernel.reach + 1));
    double sum = 0;
    for (int k = -kernel.reach; k <= kernel.reach; ++k) {
        // Weights are divided by their sum, so the tails cut off beyond 3 sigma are shared out
        // rather than lost.
        sum += exact[size_t(k + kernel.reach)] = below(k + 0.5) - below(k - 0.5);
    }
    int32_t total = 0;
    for (double w : exact) {
        kernel.weight.push_back(int32_t(std::lround(w / sum * (1 << kWeightBits))));
        total += kernel.weight.back();
    }
    // The remainder goes to the middle tap, so the weights sum to exactly 4096 and a flat area
    // blurs to itself.
    kernel.weight[size_t(kernel.reach)] += (1 << kWeightBits) - total;  // the rounding's remainder
    return kernel;
}

// padded holds the row with reach edge pixels repeated at each end.
DOTSMITH_LOOP_BODY void BlurAlongRow(const uint8_t* padded, size_t bytes, const Kernel& kernel, int32_t* sum,
                                    uint16_t* out) {
    // Tap k reads the padded row shifted k whole pixels, so each channel meets only its own
    // channel. The sum is at most 255 × 4096.
    std::fill(sum, sum + bytes, 0);
    for (size_t k = 0; k < kernel.weight.size(); ++k) {
        const int32_t w = kernel.weight[k];
        const uint8_t* from = padded + 3 * k;
        for (size_t j = 0; j < bytes; ++j) sum[j] += w * from[j];
    }
    constexpr int shift = kWeightBits - kFractionBits;
    // Dropping 4 of the 12 weight bits, with rounding, leaves the 8 fraction bits.
    for (size_t j = 0; j < bytes; ++j) out[j] = uint16_t((sum[j] + (1 << (shift - 1))) >> shift);
}

// rows[k] is the row at offset k - reach. The sum is at most 65280 × 4096 = 267,386,880, within
// int32.
DOTSMITH_LOOP_BODY void BlurAcrossRows(const uint16_t* const* rows, size_t bytes, const Kernel& kernel, int32_t* sum) {
    std::fill(sum, sum + bytes, 0);
    for (size_t k = 0; k < kernel.weight.size(); ++k) {
        const int32_t w = kernel.weight[k];
        const uint16_t* from = rows[k];
        for (size_t j = 0; j < bytes; ++j) sum[j] += w * from[j];
    }
}

// sum holds the blur with kWeightBits + kFractionBits bits below the level.
DOTSMITH_LOOP_BODY void SharpenRow(const uint8_t* in, const int32_t* sum, size_t bytes, float amount,
                                  int32_t threshold, uint8_t* out) {
    // With rounding, this takes the blur back to 8 fraction bits, the same 1/256-level units as
    // the difference and the threshold. For example, in 120 with blur 100 and amount 1 gives 120 +
    // 20 + 0.5 → 140. With threshold 30 the difference of 20 is under it, and 120 is kept.
    constexpr int shift = kWeightBits;
    constexpr float kLevel = 1.0f / (1 << kFractionBits);
    for (size_t j = 0; j < bytes; ++j) {
        const int32_t blur = (sum[j] + (1 << (shift - 1))) >> shift;
        const int32_t difference = (int32_t(in[j]) << kFractionBits) - blur;
        const int32_t size = difference < 0 ? -difference : difference;
        const float moved = float(in[j]) + amount * float(difference) * kLevel + 0.5f;
        const float kept = size < threshold ? float(in[j]) + 0.5f : moved;
        // Clamped to 0..255 first, so the truncation to a byte rounds the +0.5.
        out[j] = uint8_t(std::clamp(kept, 0.0f, 255.0f));
    }
}

// Function pointers, so the build is chosen once per band instead of per call site.
struct RowLoops {
    void (*blurAlongRow)(const uint8_t*, size_t, const Kernel&, int32_t*, uint16_t*);
    void (*blurAcrossRows)(const uint16_t* const*, size_t, const Kernel&, int32_t*);
    void (*sharpenRow)(const uint8_t*, const int32_t*, size_t, float, int32_t, uint8_t*);
};

// Each wrapper carries the build's attributes, and the LOOP_BODY functions are inlined into it.
#define DOTSMITH_DEFINE_ROW_LOOPS(attributes, name)                                                              \
    attributes void name##BlurAlongRow(const uint8_t* p, size_t n, const Kernel& k, int32_t* s, uint16_t* o) {   \
        BlurAlongRow(p, n, k, s, o);                                                                            \
    }                                                                                                           \
    attributes void name##BlurAcrossRows(const uint16_t* const* r, size_t n, const Kernel& k, int32_t* s) {      \
        BlurAcrossRows(r, n, k, s);                                                                             \
    }                                                                                                           \
    attributes void name##SharpenRow(const uint8_t* i, const int32_t* s, size_t n, float a, int32_t t,          \
                                     uint8_t* o) {                                                              \
        SharpenRow(i, s, n, a, t, o);                                                                           \
    }                                                                                                           \
    constexpr RowLoops k##name##Loops{name##BlurAlongRow, name##BlurAcrossRows, name##SharpenRow};

DOTSMITH_DEFINE_ROW_LOOPS(, Plain)
DOTSMITH_DEFINE_ROW_LOOPS(DOTSMITH_AVX2_LOOP, Avx2)

const RowLoops& Loops() { return HasAvx2() ? kAvx2Loops : kPlainLoops; }

// Sharpens rows [first, end), keeping the blurred rows it needs in a ring.
class BandSharpener {
public:
    // padded_ holds 3 × reach spare bytes at each end. The ring holds 2 × reach + 1 rows, the most
    // one output row needs. A ringRow_ of -1 marks an empty slot.
    BandSharpener(const Bitmap& source, const Kernel& kernel)
        : source_(source),
          kernel_(kernel),
          bytes_(source.RowBytes()),
          padded_(bytes_ + size_t(6 * kernel.reach)),
          ring_(size_t(2 * kernel.reach + 1), std::vector<uint16_t>(bytes_)),
          ringRow_(ring_.size(), -1),
          sum_(bytes_),
          rows_(ring_.size()) {}

    // Rows beyond the picture are clamped to the edge rows. A window's distinct rows are
    // consecutive, so they fall in distinct ring slots and none is evicted while in use. Moving
    // down one row blurs only one new row. rows_ is filled before blurAcrossRows, because
    // BlurredRow also uses sum_ as scratch.
    void Run(int first, int end, Bitmap& result, float amount, int32_t threshold) {
        const RowLoops& loops = Loops();
        for (int y = first; y < end; ++y) {
            for (int k = -kernel_.reach; k <= kernel_.reach; ++k) {
                rows_[size_t(k + kernel_.reach)] = BlurredRow(std::clamp(y + k, 0, source_.Height() - 1));
            }
            loops.blurAcrossRows(rows_.data(), bytes_, kernel_, sum_.data());
            loops.sharpenRow(source_.ScanLine(y), sum_.data(), bytes_, amount, threshold, result.RawScanLine(y));
        }
    }

private:
    const uint16_t* BlurredRow(int y) {
        const size_t slot = size_t(y) % ring_.size();
        if (ringRow_[slot] != y) {
            Pad(source_.ScanLine(y));
            Loops().blurAlongRow(padded_.data(), bytes_, kernel_, sum_.data(), ring_[slot].data());
            ringRow_[slot] = y;
        }
        return ring_[slot].data();
    }

    void Pad(const uint8_t* row) {
        // The first pixel is repeated reach times on the left and the last on the right. This
        // needs a row of at least one pixel, which Sharpen's empty check ensures.
        const size_t edge = size_t(3 * kernel_.reach);
        std::memcpy(padded_.data() + edge, row, bytes_);
        for (size_t i = 0; i < edge; i += 3) {
            std::memcpy(padded_.data() + i, row, 3);
            std::memcpy(padded_.data() + edge + bytes_ + i, row + bytes_ - 3, 3);
        }
    }

    // Held by reference; each sharpener is a temporary inside one band's call.
    const Bitmap& source_;
    const Kernel& kernel_;
    size_t bytes_;
    std::vector<uint8_t> padded_;
    std::vector<std::vector<uint16_t>> ring_;
    std::vector<int> ringRow_;  // the source row each slot of the ring holds
    std::vector<int32_t> sum_;
    std::vector<const uint16_t*> rows_;
};

}  // namespace

void Sharpen(const Bitmap& source, Bitmap& result, const SharpenValues& values) {
    // An empty picture returns without marking anything dirty.
    if (source.IsEmpty()) return;
    const Kernel kernel = GaussianKernel(values.radius);
    const auto amount = float(values.amount);
    // The threshold is converted from levels into 1/256-level units.
    const int32_t threshold = values.threshold << kFractionBits;
    // The work estimate per row scales with the taps. Each band builds its own sharpener, sharing
    // no scratch, and blurs again the rows just above its first. Bands write result while others
    // read source, hence kReadsNeighbours in the table.
    ForEachRowBand(source.Height(), int64_t(source.RowBytes()) * int64_t(kernel.weight.size()),
                   [&](int first, int end) { BandSharpener(source, kernel).Run(first, end, result, amount, threshold); });
    // The whole result is marked dirty once, after every band has finished.
    result.MarkDirty(result.Bounds());
}

}  // namespace dotsmith
