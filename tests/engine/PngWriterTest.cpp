#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/classic/Png.h"
#include "formats/plumbing/PngFilters.h"

namespace dotsmith {
namespace {

using namespace dotsmith::testing;

constexpr int kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4;
constexpr size_t kMargin = PngRowFilter::kMargin;

// A row with the zero margin the filter reads before it.
struct MarginRow {
    explicit MarginRow(size_t bytes) : storage(kMargin + bytes, 0) {}
    uint8_t* data() { return storage.data() + kMargin; }
    uint8_t& operator[](size_t i) { return storage[kMargin + i]; }
    std::vector<uint8_t> storage;
};

int PaethPredictor(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// PNG's definition of each filter's prediction, written out plainly.
int Prediction(int type, int a, int b, int c) {
    switch (type) {
        case kSub: return a;
        case kUp: return b;
        case kAverage: return (a + b) / 2;
        case kPaeth: return PaethPredictor(a, b, c);
        default: return 0;
    }
}

// The row a decoder recovers from the filtered bytes.
std::vector<uint8_t> Unfilter(const uint8_t* filtered, int type, const std::vector<uint8_t>& above) {
    const size_t n = above.size();
    std::vector<uint8_t> row(n);
    for (size_t i = 0; i < n; ++i) {
        const int a = i >= 3 ? row[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
        row[i] = uint8_t(filtered[i] + Prediction(type, a, b, c));
    }
    return row;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = uint8_t(random());
    return bytes;
}

// A row under the random row above that one filter predicts past its first
// pixel: that filter costs least. The first pixel stands apart from the
// pixel above, or Sub would see a flat row and Paeth copy the row above.
std::vector<uint8_t> RowPredictedBy(int type, const std::vector<uint8_t>& above) {
    std::vector<uint8_t> row(above.size());
    for (size_t i = 0; i < row.size(); ++i) {
        const int a = i >= 3 ? row[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
        const int apart = i < 3 && (type == kSub || type == kPaeth) ? 100 : 0;
        row[i] = type == kNone ? 0 : uint8_t(Prediction(type, a, b, c) + apart);
    }
    return row;
}

TEST(PngRowFilter, ChoosesTheFilterThatPredictsTheRowAndTheDecoderRecoversIt) {
    // 61 pixels: the vector loops' tails get odd lengths of every kind.
    const size_t bytes = 3 * 61;
    const std::vector<uint8_t> above = RandomBytes(bytes, 5);
    for (const int type : {kNone, kSub, kUp, kAverage, kPaeth}) {
        SCOPED_TRACE(type);
        const std::vector<uint8_t> row = RowPredictedBy(type, above);
        MarginRow rowIn(bytes), aboveIn(bytes);
        std::copy(row.begin(), row.end(), rowIn.data());
        std::copy(above.begin(), above.end(), aboveIn.data());
        std::vector<uint8_t> out(bytes + 1);
        PngRowFilter filter(bytes);
        filter.Filter(rowIn.data(), aboveIn.data(), out.data());
        EXPECT_EQ(out[0], type);
        EXPECT_EQ(Unfilter(out.data() + 1, out[0], above), row);
    }
}

TEST(PngRowFilter, EveryFilterOfNoiseDecodesToTheRow) {
    // Whatever the choice, the bytes written must undo to the row; noise
    // makes every filter's arithmetic wrap around.
    for (const size_t pixels : {1u, 2u, 5u, 16u, 33u}) {
        const size_t bytes = 3 * pixels;
        MarginRow above(bytes), row(bytes);
        const auto aboveBytes = RandomBytes(bytes, uint32_t(pixels));
        const auto rowBytes = RandomBytes(bytes, uint32_t(pixels) + 100);
        std::copy(aboveBytes.begin(), aboveBytes.end(), above.data());
        std::copy(rowBytes.begin(), rowBytes.end(), row.data());
        std::vector<uint8_t> out(bytes + 1);
        PngRowFilter filter(bytes);
        filter.Filter(row.data(), above.data(), out.data());
        EXPECT_EQ(Unfilter(out.data() + 1, out[0], aboveBytes), rowBytes) << pixels << " pixels";
    }
}

Bitmap Noise(int width, int height, uint32_t seed) {
    Bitmap b(width, height);
    const auto bytes = RandomBytes(b.RowBytes() * size_t(height), seed);
    for (int y = 0; y < height; ++y) std::copy_n(bytes.data() + size_t(y) * b.RowBytes(), b.RowBytes(), b.RawScanLine(y));
    return b;
}

Bitmap Painting(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.SetPixel(x, y, x < width / 2 ? RGB(200, 30, 30) : RGB(x % 7 * 30, y * 4, 90));
    return b;
}

TEST(PngWriter, EveryLevelAndShapeReadsBackExactly) {
    const std::vector<Bitmap> pictures = {Noise(1, 1, 1), Noise(1, 9, 2), Noise(9, 1, 3), Noise(17, 13, 4),
                                          Painting(40, 30), PatternOf(kPatternColours)};
    for (int level = kFastestPngLevel; level <= kSmallestPngLevel; ++level) {
        for (const Bitmap& picture : pictures) {
            SCOPED_TRACE(std::to_string(level) + ": " + std::to_string(picture.Width()) + "x" +
                         std::to_string(picture.Height()));
            EXPECT_TRUE(SamePicture(picture, ReadPng(EncodePng(picture, {.compressionLevel = level}))));
        }
    }
}

TEST(PngWriter, PixelsPastAMegabyteSpanSeveralChunksAndReadBack) {
    // Noise does not compress: over a megabyte of IDAT data.
    const Bitmap noise = Noise(700, 520, 9);
    const std::vector<uint8_t> png = EncodePng(noise, {.compressionLevel = kFastestPngLevel});
    ASSERT_GT(png.size(), size_t(1) << 20);
    EXPECT_TRUE(SamePicture(noise, ReadPng(png)));
}

TEST(PngWriter, TallPicturesOfMixedRowsReadBackExactly) {
    // Over a megabyte of rows goes out in pieces: the pieces of a painting
    // are searched each on its own and closed for the next to follow, the
    // pieces of noise are Huffman-coded going on from the rows before them,
    // and the stream must join them all.
    const int width = 700, height = 1700;
    Bitmap mixed(width, height);
    const Bitmap noise = Noise(width, 600, 11);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = mixed.RawScanLine(y);
        if (y >= 800 && y < 1400) {
            std::copy_n(noise.ScanLine(y - 800), mixed.RowBytes(), row);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uint8_t tile = uint8_t((x % 9) * 25 + (y % 5) * 3);
            row[3 * x] = x < width / 3 ? 40 : tile;
            row[3 * x + 1] = uint8_t(y / 7);
            row[3 * x + 2] = uint8_t(255 - tile);
        }
    }
    for (const int level : {kFastestPngLevel, 5, kSmallestPngLevel}) {
        EXPECT_TRUE(SamePicture(mixed, ReadPng(EncodePng(mixed, {.compressionLevel = level})))) << level;
    }
}

TEST(PngWriter, ProgressMovesWithEveryPieceWritten) {
    // A few megabytes of rows: the progress must not wait for the last one.
    const Bitmap noise = Noise(700, 2000, 12);
    std::vector<int> done;
    VectorSink sink;
    WritePng(noise, sink, {}, [&](int rows, int total) {
        EXPECT_EQ(total, noise.Height());
        done.push_back(rows);
    });
    ASSERT_GE(done.size(), 4u);
    EXPECT_LT(done[0], noise.Height() / 3);
    EXPECT_EQ(done.back(), noise.Height());
}

TEST(PngWriter, RefusesLevelsOutOfRangeAndEmptyPictures) {
    for (const int level : {0, -1, 13}) {
        EXPECT_THROW(EncodePng(PatternOf(kPatternColours), {.compressionLevel = level}), Error) << level;
    }
    EXPECT_THROW(EncodePng(Bitmap()), Error);
}

TEST(PngWriter, FlatPaintingsPackFarSmallerThanNoise) {
    // Whole runs of a row repeat the row above: the filters and deflate
    // must turn them into almost nothing.
    const size_t flat = EncodePng(Painting(400, 300)).size();
    EXPECT_LT(flat, 400u * 300u * 3u / 50u) << flat;
}

}  // namespace
}  // namespace dotsmith
