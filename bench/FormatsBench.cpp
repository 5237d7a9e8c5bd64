/*
 * Times the file-format code on one 1000 x 750 picture of noisy gradients, built once: quantising
 * to 256 colours, GIF and PNG encoding, PNG row filtering alone, PNG encoding at each compression
 * level from 1 to 9, and PNG reading. Picture keeps the bitmap in a static, so every benchmark
 * encodes the same bytes.
 */
#include <benchmark/benchmark.h>

#include "core/Numbers.h"
#include "core/Random.h"
#include "formats/classic/Gif.h"
#include "formats/classic/Png.h"
#include "formats/plumbing/PngFilters.h"
#include "formats/writers/Quantize.h"

namespace dotsmith {
namespace {

// A photo-like picture: smooth gradients with a little noise, so that it
// holds tens of thousands of colours.
Bitmap Photo(int width, int height) {
    // A fixed seed makes the noise, and so the picture, the same on every run.
    SetRandomSeed(3);
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.RawScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int noise = Random(9) - 4;
            // A channel ramp across the width; for example, x = 999 gives 999·255/1000 = 254
            // before the noise is added.
            row[3 * x] = ClampByte(x * 255 / width + noise);
            row[3 * x + 1] = ClampByte(y * 255 / height + noise);
            row[3 * x + 2] = ClampByte((x + y) * 255 / (width + height) + noise);
        }
    }
    return b;
}

const Bitmap& Picture() {
    static const Bitmap picture = Photo(1000, 750);
    return picture;
}

void BM_Quantize(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(QuantizeTo256(Picture()));
}
BENCHMARK(BM_Quantize)->Unit(benchmark::kMillisecond);

void BM_EncodeGif(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EncodeGif(Picture()));
}
BENCHMARK(BM_EncodeGif)->Unit(benchmark::kMillisecond);

void BM_EncodePng(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EncodePng(Picture()));
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

// The row filters alone, over the whole picture.
void BM_FilterPngRows(benchmark::State& state) {
    const Bitmap& picture = Picture();
    const size_t rowBytes = picture.RowBytes();
    // above and row carry kMargin bytes before the pixels; above starts as zeros, so the first row
    // is filtered against an all-zero row; out is rowBytes + 1 long.
    std::vector<uint8_t> above(PngRowFilter::kMargin + rowBytes, 0), row = above, out(rowBytes + 1);
    PngRowFilter filter(rowBytes);
    for (auto _ : state) {
        for (int y = 0; y < picture.Height(); ++y) {
            std::copy_n(picture.ScanLine(y), rowBytes, row.begin() + PngRowFilter::kMargin);
            filter.Filter(row.data() + PngRowFilter::kMargin, above.data() + PngRowFilter::kMargin, out.data());
            // The row just filtered becomes the row above for the next one.
            std::swap(row, above);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FilterPngRows)->Unit(benchmark::kMillisecond);

// Each level's time; the size of its file is in the counter.
void BM_EncodePngLevel(benchmark::State& state) {
    // The compression level comes from DenseRange(1, 9), one benchmark per level.
    const PngSettings settings{.compressionLevel = int(state.range(0))};
    size_t size = 0;
    for (auto _ : state) size = EncodePng(Picture(), settings).size();
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_EncodePngLevel)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

void BM_ReadPng(benchmark::State& state) {
    // The PNG is encoded once, before the loop, so only reading is timed.
    const auto png = EncodePng(Picture());
    for (auto _ : state) benchmark::DoNotOptimize(ReadPng(png));
}
BENCHMARK(BM_ReadPng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
