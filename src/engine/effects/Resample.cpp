// The resampler: a separable two-pass filtered resize, first along rows into
// work rows as wide as the destination (one per source row), then along
// columns into the destination. Weights and sums are 32-bit floats, each sum
// adding its terms in list order, whatever the vector width or thread count.
#include "effects/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <string>
#include <span>
#include <vector>

#include "core/Error.h"
#include "effects/RowBands.h"
#include "effects/VectorClones.h"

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

    // The most source pixels, first to last, that one list reaches over.
    int Span() const {
        int span = 1;
        for (size_t i = 0; i + 1 < starts_.size(); ++i) {
            const auto list = Of(int(i));
            if (list.empty()) continue;
            const auto [low, high] = std::minmax_element(list.begin(), list.end(), [](auto& a, auto& b) {
                return a.index < b.index;
            });
            span = std::max(span, high->index - low->index + 1);
        }
        return span;
    }

    std::span<const Contribution> Of(int i) const {
        return {entries_.data() + starts_[size_t(i)], entries_.data() + starts_[size_t(i) + 1]};
    }

private:
    std::vector<Contribution> entries_;
    std::vector<size_t> starts_;
};

// Sixteen float lanes: one pixel of four rows in the horizontal pass (each as
// blue, green, red and a spare), or sixteen bytes of a row in the vertical one.
using Float16 = float __attribute__((vector_size(64)));

// Sums above 255 give 255, below 0 give 0, the rest round to the nearest
// integer, ties to even: adding and taking away 1.5 * 2^23 rounds a float of
// this range in the default rounding mode, and unlike nearbyint it vectorises.
inline void RoundSumsToBytes(Float16& sums) {
    constexpr float kRoundingBias = 12582912.0f;
    const Float16 clamped = sums > 255.0f ? 255.0f : (sums < 0.0f ? 0.0f : sums);
    sums = (clamped + kRoundingBias) - kRoundingBias;
}

// The rows of the horizontal pass's work bitmap: destination width, source
// height, each byte rounded as a byte but kept as a float for the vertical
// pass. Rows are made when first asked for, four at a time, and kept in a
// ring large enough for the widest row list of the vertical pass, so each is
// made once per band of destination rows and the whole work bitmap is never held.
class WorkRows {
public:
    static constexpr int kGroupRows = 4;

    WorkRows(const Bitmap& source, const ContributionLists& columns, int width, int span)
        : source_(source), columns_(columns), width_(width),
          spread_(size_t(source.Width()) * 4 * kGroupRows, 0.0f),
          rowFloats_(RoundUpToSixteen(size_t(width) * 3 + 1)),
          held_(size_t(span / kGroupRows + 2), -1),
          ring_(held_.size() * kGroupRows * rowFloats_) {}

    // A row has a float to spare after its last pixel, and the vertical
    // pass reads it sixteen floats at a time.
    static size_t RoundUpToSixteen(size_t floats) { return (floats + 15) / 16 * 16; }

    const float* Row(int y) {
        const int group = y / kGroupRows;
        const size_t slot = size_t(group) % held_.size();
        float* rows = ring_.data() + slot * kGroupRows * rowFloats_;
        if (held_[slot] != group) {
            MakeGroup(group, rows);
            held_[slot] = group;
        }
        return rows + size_t(y % kGroupRows) * rowFloats_;
    }

private:
    // Each source pixel of the group's rows is spread to sixteen floats, so
    // that one contribution weighs the pixel of all four rows in one multiply
    // and add; each channel of each row still sums its terms in list order.
    DOTSMITH_VECTOR_CLONES void MakeGroup(int group, float* rows) {
        const int firstRow = group * kGroupRows;
        for (int r = 0; r < kGroupRows && firstRow + r < source_.Height(); ++r) {
            const uint8_t* in = source_.ScanLine(firstRow + r);
            float* spread = spread_.data() + size_t(r) * 4;
            for (size_t x = 0; x < size_t(source_.Width()); ++x) {
                for (size_t c = 0; c < 3; ++c) spread[x * 4 * kGroupRows + c] = in[x * 3 + c];
            }
        }
        for (size_t i = 0; i < size_t(width_); ++i) {
            Float16 sums = {};
            for (const Contribution& entry : columns_.Of(int(i))) {
                Float16 pixels;
                std::memcpy(&pixels, &spread_[size_t(entry.index) * 4 * kGroupRows], sizeof pixels);
                sums += entry.weight * pixels;
            }
            RoundSumsToBytes(sums);
            // Four floats go to each row; the fourth is the next pixel's
            // first, written again by it (each row has a float to spare).
            for (size_t r = 0; r < kGroupRows; ++r) {
                std::memcpy(rows + r * rowFloats_ + i * 3, reinterpret_cast<const float*>(&sums) + r * 4,
                            4 * sizeof(float));
            }
        }
    }

    const Bitmap& source_;
    const ContributionLists& columns_;
    int width_;
    std::vector<float> spread_;
    size_t rowFloats_;
    std::vector<int> held_;  // the group of rows each ring slot holds, -1 for none
    std::vector<float> ring_;
};

// Vertical pass over a band of destination rows, sixteen bytes of a row at a
// time; each sum adds its terms in list order.
DOTSMITH_VECTOR_CLONES void ResampleBand(
    WorkRows& work, Bitmap& destination, const ContributionLists& rows, int first, int end) {
    const size_t rowBytes = destination.RowBytes();
    std::vector<const float*> inputs;
    for (int i = first; i < end; ++i) {
        const std::span<const Contribution> list = rows.Of(i);
        inputs.clear();
        for (const Contribution& entry : list) inputs.push_back(work.Row(entry.index));
        uint8_t* out = destination.RawScanLine(i);
        for (size_t k = 0; k < rowBytes; k += 16) {
            Float16 sums = {};
            for (size_t e = 0; e < list.size(); ++e) {
                Float16 values;
                std::memcpy(&values, inputs[e] + k, sizeof values);
                sums += list[e].weight * values;
            }
            RoundSumsToBytes(sums);
            for (size_t j = 0; j < std::min<size_t>(16, rowBytes - k); ++j) out[k + j] = uint8_t(int(sums[j]));
        }
    }
}

}  // namespace

void Resample(const Bitmap& source, Bitmap& destination, Kernel kernel, float support) {
    if (source.Width() < 1 || source.Height() < 1) throw Error("Source bitmap too small");
    if (&source == &destination) {
        // The source rows are read while destination rows are written.
        const Bitmap unchanged = source;
        Resample(unchanged, destination, kernel, support);
        return;
    }
    destination.SetPixelFormat24();
    const ContributionLists columns(destination.Width(), source.Width(), kernel, support);
    const ContributionLists rows(destination.Height(), source.Height(), kernel, support);
    // Destination rows are independent, so bands of them run on separate
    // cores, each making the work rows it needs (a few twice, at the seams).
    try {
        ForEachRowBand(destination.Height(), int64_t(destination.RowBytes()) * 4, [&](int first, int end) {
            WorkRows work(source, columns, destination.Width(), rows.Span());
            ResampleBand(work, destination, rows, first, end);
        });
    } catch (const std::bad_alloc&) {
        throw Error("Not enough memory to resample a picture of " + std::to_string(source.Width()) + " x " +
                    std::to_string(source.Height()) + " pixels to " + std::to_string(destination.Width()) +
                    " x " + std::to_string(destination.Height()) + ".");
    }
    destination.MarkDirty(destination.Bounds());
}

}  // namespace dotsmith
