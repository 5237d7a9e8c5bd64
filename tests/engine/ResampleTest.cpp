/*
 * Checks the separable resampler: each kernel's value at its breakpoints, KernelTable order and
 * lookup, and Resample's bytes for tiny, equal, shrinking and growing sizes, several thread counts
 * and in-place use. StepByStep rebuilds the two passes plainly, across each row into a work bitmap
 * of destination width and source height, then down each column, rounding to bytes between passes;
 * Resample must match it byte for byte for every kernel and size pair. Resampled looks a kernel up
 * by name and fills a new bitmap of the asked size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "EffectsTestPictures.h"
#include "core/Error.h"
#include "effects/Resample.h"
#include "effects/RowBands.h"

namespace dotsmith {
namespace {

using pictures::ByteAt;
using pictures::GreyAt;
using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

// Box is non-zero on (-0.5, 0.5], so 0.5 counts and -0.5 does not. Sinc at 0.5 is sin(π/2)/(π/2) =
// 2/π ≈ 0.63662. Mitchell's 8/9 at 0 and 1/18 at ±1 are the weights the equal-size Mitchell tests
// below trace.
TEST(Kernels, ValuesAtTheirBreakpoints) {
    struct Case {
        Kernel kernel;
        float x;
        float expected;
    };
    const Case cases[] = {
        {BoxKernel, -0.5f, 0.0f},     {BoxKernel, 0.5f, 1.0f},       {BoxKernel, 0.0f, 1.0f},
        {BoxKernel, 0.51f, 0.0f},     {TriangleKernel, 0.0f, 1.0f},  {TriangleKernel, -0.25f, 0.75f},
        {TriangleKernel, 1.0f, 0.0f}, {HermiteKernel, 0.0f, 1.0f},   {HermiteKernel, 0.5f, 0.5f},
        {HermiteKernel, -1.0f, 0.0f}, {BellKernel, 0.0f, 0.75f},     {BellKernel, 0.5f, 0.5f},
        {BellKernel, 1.0f, 0.125f},   {BellKernel, 1.5f, 0.0f},      {BSplineKernel, 0.0f, 2.0f / 3},
        {BSplineKernel, 1.0f, 1.0f / 6}, {BSplineKernel, -2.0f, 0.0f}, {SincKernel, 0.0f, 1.0f},
        {SincKernel, 0.5f, 0.63662f}, {Lanczos3Kernel, 0.0f, 1.0f},  {Lanczos3Kernel, 1.5f, -0.135095f},
        {Lanczos3Kernel, 3.0f, 0.0f}, {MitchellKernel, 0.0f, 8.0f / 9}, {MitchellKernel, 1.0f, 1.0f / 18},
        {MitchellKernel, -1.0f, 1.0f / 18}, {MitchellKernel, 2.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.kernel(c.x), c.expected, 1e-5f) << c.x;
    // Sinc-based kernels are near zero, not zero, at whole offsets inside their support.
    EXPECT_NEAR(Lanczos3Kernel(1.0f), 0.0f, 1e-6f);
}

// FindKernel matches by exact name and returns a pointer into KernelTable; Sinc is callable but
// has no entry, so it is not found.
TEST(Kernels, TableListsTheSevenInOrder) {
    const std::pair<std::string, float> expected[] = {{"Box", 0.5f},      {"Triangle", 1.0f}, {"Hermite", 1.0f},
                                                      {"Bell", 1.5f},     {"B-Spline", 2.0f}, {"Lanczos3", 3.0f},
                                                      {"Mitchell", 2.0f}};
    ASSERT_EQ(KernelTable.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(KernelTable[i].name, expected[i].first);
        EXPECT_EQ(KernelTable[i].support, expected[i].second);
        EXPECT_EQ(FindKernel(expected[i].first), &KernelTable[i]);
    }
    EXPECT_EQ(FindKernel("Sinc"), nullptr);
}

// The name must be in KernelTable, since FindKernel gives nullptr otherwise; the entry's support
// travels with its kernel.
Bitmap Resampled(const Bitmap& source, int width, int height, const char* kernel) {
    const KernelEntry* entry = FindKernel(kernel);
    Bitmap destination(width, height);
    Resample(source, destination, entry->kernel, entry->support);
    return destination;
}

TEST(Resample, OnePixelFillsALargerPicture) {
    // Scale 5 (not a division by zero). These kernels' weights add up to 1 at
    // any offset, so every pixel takes the source colour.
    const Bitmap dot = Uniform(1, 1, RGB(200, 100, 30));
    for (const char* kernel : {"Box", "Triangle", "Mitchell"}) {
        const Bitmap big = Resampled(dot, 5, 5, kernel);
        EXPECT_TRUE(SamePicture(big, Uniform(5, 5, RGB(200, 100, 30)))) << kernel;
    }
}

// At equal sizes every offset is a whole number, and Box is non-zero only at 0 among them, so each
// pixel takes exactly one source pixel at weight 1.
TEST(Resample, BoxBetweenEqualSizesCopies) {
    const Bitmap picture = Varied(7, 5);
    EXPECT_TRUE(SamePicture(Resampled(picture, 7, 5, "Box"), picture));
}

TEST(Resample, MitchellBetweenEqualSizesSpreadsABrightPixel) {
    // Each pass weighs the pixel 8/9 and each neighbour 1/18, rounding between
    // passes: 255 -> 227 (and 14 beside it) across, then down.
    Bitmap dot = Uniform(5, 5, kBlack);
    dot.SetPixel(2, 2, kWhite);
    const Bitmap spread = Resampled(dot, 5, 5, "Mitchell");
    // Across: 255·8/9 ≈ 226.7 → 227 and 255/18 ≈ 14.2 → 14. Down: 227·8/9 ≈ 201.8 → 202, 14·8/9 ≈
    // 12.4 → 12, 227/18 ≈ 12.6 → 13 and 14/18 ≈ 0.8 → 1.
    const int expected[5][5] = {
        {0, 0, 0, 0, 0}, {0, 1, 13, 1, 0}, {0, 12, 202, 12, 0}, {0, 1, 13, 1, 0}, {0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(GreyAt(spread, x, y), expected[y][x]) << x << "," << y;
}

TEST(Resample, ShrinkingWidensTheKernel) {
    // 3 -> 2 pixels: scale 1/2, so Box reaches one source pixel either side
    // at half weight: (10 + 20) / 2 and (20 + 40) / 2.
    Bitmap row(3, 1);
    const int greys[] = {10, 20, 40};
    for (int x = 0; x < 3; ++x) row.SetPixel(x, 0, RGB(greys[x], greys[x], greys[x]));
    const Bitmap shrunk = Resampled(row, 2, 1, "Box");
    EXPECT_EQ(GreyAt(shrunk, 0, 0), 15);
    EXPECT_EQ(GreyAt(shrunk, 1, 0), 30);
}

TEST(Resample, OnePixelDestinationReadsAtScaleOne) {
    // Mitchell centred on the first pixel: 8/9 of it and 1/18 of its
    // neighbour on each side, the left one mirrored onto pixel 1.
    Bitmap row(5, 1);
    row.SetPixel(0, 0, RGB(90, 90, 90));
    row.SetPixel(1, 0, RGB(180, 180, 180));
    // 90·8/9 = 80, plus 180/18 = 10 from pixel 1 on each side, gives 100.
    EXPECT_EQ(GreyAt(Resampled(row, 1, 1, "Mitchell"), 0, 0), 100);
}

// A zero width and a zero height both throw, and the destination is compared once after both
// attempts to show neither touched it.
TEST(Resample, EmptySourceIsRefusedAndNothingChanges) {
    Bitmap destination = Uniform(3, 3, RGB(1, 2, 3));
    const Bitmap before = destination;
    for (auto [width, height] : {std::pair{0, 5}, std::pair{5, 0}}) {
        try {
            Resample(Bitmap(width, height), destination, MitchellKernel, 2.0f);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Source bitmap too small");
        }
    }
    EXPECT_TRUE(SamePicture(destination, before));
}

// Supports up to 3 reach past 1- and 2-pixel sources, so reflected indexes must still land inside;
// the test checks only that every pair runs and keeps its size, and that an empty destination is
// accepted.
TEST(Resample, KernelsWiderThanTheSourceStayInside) {
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 4}, {4, 1}, {2, 3}, {9, 7}};
    for (const KernelEntry& entry : KernelTable) {
        for (auto [sw, sh] : sizes) {
            for (auto [dw, dh] : sizes) {
                Bitmap destination(dw, dh);
                Resample(Varied(sw, sh), destination, entry.kernel, entry.support);
                EXPECT_EQ(destination.Width(), dw);
            }
        }
        Bitmap nothing(0, 0);
        Resample(Varied(3, 3), nothing, entry.kernel, entry.support);
    }
}

// The resampler, step by step and nothing more: scale factors, contribution
// lists, a whole work bitmap, float sums in list order.
Bitmap StepByStep(const Bitmap& source, int width, int height, Kernel kernel, float support) {
    // One contribution: a source index after reflection and its kernel weight.
    struct Entry {
        int index;
        float weight;
    };
    const auto lists = [&](int dst, int src) {
        // Scale maps end pixel to end pixel, (dst−1)/(src−1); a one-pixel source uses dst and a
        // one-pixel destination uses 1, avoiding a zero scale. Worked, 3 → 2: scale 0.5, so Box's
        // reach becomes 0.5/0.5 = 1 and stretch 2; pixel 1 centres at source 2 and weighs pixels 1
        // and 2 at 0.5 each and pixel 3 at 0, giving (20 + 40)/2 = 30 as the shrinking test
        // expects.
        float scale = src == 1 ? float(dst) : float(dst - 1) / float(src - 1);
        if (dst == 1) scale = 1.0f;
        std::vector<std::vector<Entry>> all{size_t(dst)};
        for (int i = 0; i < dst; ++i) {
            const bool shrinking = scale < 1.0f;
            const float reach = shrinking ? support / scale : support;
            const float stretch = 1.0f / scale;
            const float center = float(i) / scale;
            for (int j = int(std::floor(center - reach)); j <= int(std::ceil(center + reach)); ++j) {
                const float w = shrinking ? kernel((center - float(j)) / stretch) / stretch : kernel(center - float(j));
                // Zero weights add no entry, so they cannot change the order the float sums
                // follow.
                if (w == 0.0f) continue;
                // Below 0 the index mirrors without repeating the edge (−1 → 1); past the end it
                // mirrors repeating it (src → src−1). The clamp covers supports wider than the
                // source, where a mirror still falls outside.
                const int reflected = j < 0 ? -j : j >= src ? 2 * src - 1 - j : j;
                all[size_t(i)].push_back({std::clamp(reflected, 0, src - 1), w});
            }
        }
        return all;
    };
    // Clamps before rounding, so kernel overshoot ends at 0 or 255; inside the range nearbyint
    // rounds to nearest under the default rounding mode.
    const auto toByte = [](float sum) { return uint8_t(sum > 255 ? 255 : sum < 0 ? 0 : std::nearbyint(sum)); };
    // The first pass stores rounded bytes here, three per pixel, and the second reads them back,
    // so each value is rounded twice, as the Mitchell spread test traces.
    Bitmap work(width, source.Height());
    const auto columns = lists(width, source.Width());
    for (int y = 0; y < source.Height(); ++y)
        for (int i = 0; i < width; ++i)
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (const Entry& e : columns[size_t(i)]) sum += e.weight * float(ByteAt(source, e.index, y, c));
                work.RawScanLine(y)[i * 3 + c] = toByte(sum);
            }
    Bitmap destination(width, height);
    const auto rows = lists(height, source.Height());
    for (int i = 0; i < height; ++i)
        for (int x = 0; x < width * 3; ++x) {
            float sum = 0;
            for (const Entry& e : rows[size_t(i)]) sum += e.weight * float(std::as_const(work).ScanLine(e.index)[x]);
            destination.RawScanLine(i)[x] = toByte(sum);
        }
    return destination;
}

TEST(Resample, MatchesTheStepByStepPasses) {
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 9}, {9, 2}, {17, 13}, {70, 45}};
    for (const KernelEntry& entry : KernelTable) {
        for (auto [sw, sh] : sizes) {
            const Bitmap source = Varied(sw, sh);
            for (auto [dw, dh] : sizes) {
                Bitmap destination(dw, dh);
                Resample(source, destination, entry.kernel, entry.support);
                ASSERT_TRUE(SamePicture(destination, StepByStep(source, dw, dh, entry.kernel, entry.support)))
                    << entry.name << " " << sw << "x" << sh << " -> " << dw << "x" << dh;
            }
        }
    }
}

// The 400x300 source is grown for the first size and shrunk for the second; 1 and 4 threads must
// give identical bytes.
TEST(Resample, ThreadsGiveTheSameBytesAsOne) {
    const Bitmap source = Varied(400, 300);
    for (auto [width, height] : {std::pair{611, 457}, std::pair{173, 129}}) {
        SetEffectThreads(1);
        const Bitmap alone = Resampled(source, width, height, "Lanczos3");
        SetEffectThreads(4);
        const Bitmap together = Resampled(source, width, height, "Lanczos3");
        SetEffectThreads(0);
        EXPECT_TRUE(SamePicture(alone, together)) << width;
    }
}

TEST(Resample, SourceMayBeItsOwnDestination) {
    Bitmap picture = Varied(6, 4);
    const Bitmap copy = picture;
    // One bitmap passed as both source and destination must still come back unchanged under Box at
    // equal size.
    Resample(picture, picture, BoxKernel, 0.5f);
    EXPECT_TRUE(SamePicture(picture, copy));
}

}  // namespace
}  // namespace dotsmith
