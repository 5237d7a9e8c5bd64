#include <benchmark/benchmark.h>

#include "core/Numbers.h"
#include "core/Random.h"
#include "formats/Gif.h"
#include "formats/Png.h"
#include "formats/Quantize.h"

namespace dotsmith {
namespace {

// A photo-like picture: smooth gradients with a little noise, so that it
// holds tens of thousands of colours.
Bitmap Photo(int width, int height) {
    SetRandomSeed(3);
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.RawScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int noise = Random(9) - 4;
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

void BM_ReadPng(benchmark::State& state) {
    const auto png = EncodePng(Picture());
    for (auto _ : state) benchmark::DoNotOptimize(ReadPng(png));
}
BENCHMARK(BM_ReadPng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
