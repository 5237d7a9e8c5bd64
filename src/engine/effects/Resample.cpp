// The resampler: a separable two-pass filtered resize, first along rows into a
// work bitmap as wide as the destination and as tall as the source, then
// along columns into the destination. Weights and sums are 32-bit floats.
#include "effects/Resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "core/Error.h"
#include "effects/RowBands.h"

namespace dotsmith {

float BoxKernel(float x) { return x > -0.5f && x <= 0.5f ? 1.0f : 0.0f; }

float TriangleKernel(float x) {
    const float t = std::fabs(x);
    return t < 1.0f ? 1.0f - t : 0.0f;
}

float HermiteKernel(float x) {
    const float t = std::fabs(x);
    return t < 1.0f ? (2.0f * t - 3.0f) * t * t + 1.0f : 0.0f;
}

float BellKernel(float x) {
    const float t = std::fabs(x);
    if (t < 0.5f) return 0.75f - t * t;
    if (t < 1.5f) return 0.5f * (t - 1.5f) * (t - 1.5f);
    return 0.0f;
}

float BSplineKernel(float x) {
    const float t = std::fabs(x);
    if (t < 1.0f) return 0.5f * t * t * t - t * t + 2.0f / 3.0f;
    if (t < 2.0f) return (2.0f - t) * (2.0f - t) * (2.0f - t) / 6.0f;
    return 0.0f;
}

float SincKernel(float x) {
    if (x == 0.0f) return 1.0f;
    const float angle = std::numbers::pi_v<float> * x;
    return std::sin(angle) / angle;
}

float Lanczos3Kernel(float x) {
    const float t = std::fabs(x);
    return t < 3.0f ? SincKernel(t) * SincKernel(t / 3.0f) : 0.0f;
}

// The cubic with B = C = 1/3.
float MitchellKernel(float x) {
    const float t = std::fabs(x);
    if (t < 1.0f) return (7.0f * t * t * t - 12.0f * t * t + 16.0f / 3.0f) / 6.0f;
    if (t < 2.0f) return (-(7.0f / 3.0f) * t * t * t + 12.0f * t * t - 20.0f * t + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

const KernelEntry* FindKernel(std::string_view name) {
    for (const KernelEntry& entry : KernelTable) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

namespace {

struct Contribution {
    int index;
    float weight;
};

// The scale that makes the outermost source and destination pixels coincide.
// A one-pixel destination would give 0; it is read at scale 1, centred on the
// first source pixel.
float ScaleFactor(int dstSize, int srcSize) {
    if (srcSize == 1) return float(dstSize);
    if (dstSize == 1) return 1.0f;
    return float(dstSize - 1) / float(srcSize - 1);
}

// Mirrors an index that lies beyond an edge back into the source. A kernel
// wider than the source can mirror past the far edge; that read is held at it.
int ReflectedIndex(int64_t j, int size) {
    if (j < 0) {
        j = -j;
    } else if (j >= size) {
        j = 2 * int64_t(size) - 1 - j;
    }
    return int(std::clamp<int64_t>(j, 0, size - 1));
}

// For every destination pixel along one axis, the source pixels it is made
// of, in order, with their weights; computed once per pass, not per pixel.
class ContributionLists {
public:
    ContributionLists(int dstSize, int srcSize, Kernel kernel, float support) {
        const float scale = ScaleFactor(dstSize, srcSize);
        const bool shrinking = scale < 1.0f;
        const float reach = shrinking ? support / scale : support;
        const float stretch = shrinking ? 1.0f / scale : 1.0f;
        starts_.reserve(size_t(std::max(dstSize, 0)) + 1);
        starts_.push_back(0);
        for (int i = 0; i < dstSize; ++i) {
            const float center = float(i) / scale;
            const auto first = int64_t(std::floor(center - reach));
            const auto last = int64_t(std::ceil(center + reach));
            for (int64_t j = first; j <= last; ++j) {
                const float offset = center - float(j);
                const float weight = shrinking ? kernel(offset / stretch) / stretch : kernel(offset);
                if (weight != 0.0f) entries_.push_back({ReflectedIndex(j, srcSize), weight});
            }
            starts_.push_back(entries_.size());
        }
    }

    std::span<const Contribution> Of(int i) const {
        return {entries_.data() + starts_[size_t(i)], entries_.data() + starts_[size_t(i) + 1]};
    }

private:
    std::vector<Contribution> entries_;
    std::vector<size_t> starts_;
};

// Sums above 255 give 255, below 0 give 0, the rest round to the nearest
// integer, ties to even: adding and taking away 1.5 * 2^23 rounds a float of
// this range in the default rounding mode, and unlike nearbyint it vectorises.
inline uint8_t ByteOfSum(float sum) {
    constexpr float kRoundingBias = 12582912.0f;
    const float clamped = std::min(std::max(sum, 0.0f), 255.0f);
    return uint8_t(int((clamped + kRoundingBias) - kRoundingBias));
}

// Horizontal pass. Each source row is first spread to four floats a pixel so
// that one contribution is one four-wide multiply and add (the fourth lane
// is padding); each channel still sums its terms in list order.
void ResampleRows(const Bitmap& source, Bitmap& work, const ContributionLists& columns) {
    const int srcWidth = source.Width();
    const int dstWidth = work.Width();
    ForEachRowBand(source.Height(), int64_t(work.RowBytes()), [&](int first, int end) {
        std::vector<float> spread(size_t(srcWidth) * 4, 0.0f);
        for (int y = first; y < end; ++y) {
            const uint8_t* in = source.ScanLine(y);
            for (size_t x = 0; x < size_t(srcWidth); ++x) {
                for (size_t c = 0; c < 3; ++c) spread[x * 4 + c] = in[x * 3 + c];
            }
            uint8_t* out = work.RawScanLine(y);
            for (int i = 0; i < dstWidth; ++i, out += 3) {
                float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                for (const Contribution& entry : columns.Of(i)) {
                    const float* pixel = &spread[size_t(entry.index) * 4];
                    for (size_t c = 0; c < 4; ++c) sums[c] += entry.weight * pixel[c];
                }
                for (size_t c = 0; c < 3; ++c) out[c] = ByteOfSum(sums[c]);
            }
        }
    });
}

// Vertical pass, a destination row at a time in chunks that keep the sums in
// the first-level cache; each sum adds its terms in list order.
void ResampleColumns(const Bitmap& work, Bitmap& destination, const ContributionLists& rows) {
    constexpr size_t kChunk = 2048;
    const size_t rowBytes = destination.RowBytes();
    ForEachRowBand(destination.Height(), int64_t(rowBytes), [&](int first, int end) {
        std::vector<float> sums(kChunk);
        for (int i = first; i < end; ++i) {
            uint8_t* out = destination.RawScanLine(i);
            for (size_t start = 0; start < rowBytes; start += kChunk) {
                const size_t count = std::min(kChunk, rowBytes - start);
                std::fill_n(sums.begin(), count, 0.0f);
                for (const Contribution& entry : rows.Of(i)) {
                    const uint8_t* in = work.ScanLine(entry.index) + start;
                    for (size_t k = 0; k < count; ++k) sums[k] += entry.weight * float(in[k]);
                }
                for (size_t k = 0; k < count; ++k) out[start + k] = ByteOfSum(sums[k]);
            }
        }
    });
}

}  // namespace

void Resample(const Bitmap& source, Bitmap& destination, Kernel kernel, float support) {
    if (source.Width() < 1 || source.Height() < 1) throw Error("Source bitmap too small");
    destination.SetPixelFormat24();
    Bitmap work(destination.Width(), source.Height());
    ResampleRows(source, work, ContributionLists(destination.Width(), source.Width(), kernel, support));
    ResampleColumns(work, destination,
                    ContributionLists(destination.Height(), source.Height(), kernel, support));
    destination.MarkDirty(destination.Bounds());
}

}  // namespace dotsmith
