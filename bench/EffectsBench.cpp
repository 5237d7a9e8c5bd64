// The effects on a 4000 x 3000 picture. Rates are pixels per second of the
// picture; the memcpy of the picture's bytes is the yardstick of the
// byte-wise tone effects. Times are wall-clock: several effects use both cores.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "effects/PaintFX.h"
#include "effects/Resample.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

const TkryPaintFX fx;

// Smooth gradients with some grain, so that no routine meets a uniform picture.
const Bitmap& Photo() {
    static const Bitmap photo = [] {
        Bitmap b(kWidth, kHeight);
        uint32_t grain = 1;
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* p = b.RawScanLine(y);
            for (int x = 0; x < kWidth; ++x, p += 3) {
                grain = grain * 1664525u + 1013904223u;
                const int noise = int(grain >> 28);
                p[0] = uint8_t((x / 16 + noise) & 255);
                p[1] = uint8_t((y / 12 + noise) & 255);
                p[2] = uint8_t(((x + y) / 28 + noise) & 255);
            }
        }
        return b;
    }();
    return photo;
}

void CountPixels(benchmark::State& state, int64_t pixelsPerRun) {
    state.SetItemsProcessed(int64_t(state.iterations()) * pixelsPerRun);
    state.SetBytesProcessed(int64_t(state.iterations()) * pixelsPerRun * 3);
}

void BM_MemcpyPicture(benchmark::State& state) {
    const Bitmap& from = Photo();
    std::vector<uint8_t> to(from.Pixels().size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.Pixels().data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    CountPixels(state, kPixels);
}
BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// An in-place routine run over and over on one working copy of the picture.
void InPlace(benchmark::State& state, const std::function<void(Bitmap&)>& routine) {
    Bitmap work = Photo();
    for (auto _ : state) {
        routine(work);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kPixels);
}

// A source-to-destination routine from the picture into a second bitmap.
void IntoCopy(benchmark::State& state, const std::function<void(const Bitmap&, Bitmap&)>& routine) {
    Bitmap destination(kWidth, kHeight);
    for (auto _ : state) {
        routine(Photo(), destination);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kPixels);
}

#define DOTSMITH_EFFECT_BENCH(name, ...) \
    BENCHMARK_CAPTURE(name, __VA_ARGS__)->Unit(benchmark::kMillisecond)->UseRealTime()

DOTSMITH_EFFECT_BENCH(InPlace, Contrast50, [](Bitmap& b) { fx.Contrast(b, 50); });
DOTSMITH_EFFECT_BENCH(InPlace, Brightness50, [](Bitmap& b) { fx.Brightness(b, 50); });
DOTSMITH_EFFECT_BENCH(InPlace, Saturation128, [](Bitmap& b) { fx.Saturation(b, 128); });
DOTSMITH_EFFECT_BENCH(InPlace, ColorsRed, [](Bitmap& b) { fx.ColorsRed(b, 1, 128); });
DOTSMITH_EFFECT_BENCH(InPlace, ColorsXRed, [](Bitmap& b) { fx.ColorsXRed(b, 1, 128); });
DOTSMITH_EFFECT_BENCH(IntoCopy, Posterize64, [](const Bitmap& s, Bitmap& d) { fx.Posterize(s, d, 64); });
DOTSMITH_EFFECT_BENCH(IntoCopy, Solarize128, [](const Bitmap& s, Bitmap& d) { fx.Solarize(s, d, 128); });
DOTSMITH_EFFECT_BENCH(InPlace, SplitBlur3, [](Bitmap& b) { fx.SplitBlur(b, 3); });
DOTSMITH_EFFECT_BENCH(InPlace, GaussianBlur20, [](Bitmap& b) { fx.GaussianBlur(b, 20); });
DOTSMITH_EFFECT_BENCH(InPlace, Mosaic15, [](Bitmap& b) { fx.Mosaic(b, 15); });
DOTSMITH_EFFECT_BENCH(InPlace, Emboss, [](Bitmap& b) { fx.Emboss(b); });
DOTSMITH_EFFECT_BENCH(IntoCopy, SqueezeRound1000, [](const Bitmap& s, Bitmap& d) {
    fx.Squeeze(s, d, SqueezeKind::Round, 1000);
});
DOTSMITH_EFFECT_BENCH(IntoCopy, RotateClockwise, [](const Bitmap& s, Bitmap& d) { fx.RotateClockwise(s, d); });

// Resample from the picture to another size, counted in destination pixels.
void BM_Resample(benchmark::State& state, const char* kernelName, int width, int height) {
    const KernelEntry* kernel = FindKernel(kernelName);
    Bitmap destination(width, height);
    for (auto _ : state) {
        Resample(Photo(), destination, kernel->kernel, kernel->support);
        benchmark::ClobberMemory();
    }
    CountPixels(state, int64_t(width) * height);
}
DOTSMITH_EFFECT_BENCH(BM_Resample, MitchellHalf, "Mitchell", 2000, 1500);
DOTSMITH_EFFECT_BENCH(BM_Resample, MitchellOneAndAHalf, "Mitchell", 6000, 4500);
DOTSMITH_EFFECT_BENCH(BM_Resample, Lanczos3Half, "Lanczos3", 2000, 1500);
DOTSMITH_EFFECT_BENCH(BM_Resample, Lanczos3OneAndAHalf, "Lanczos3", 6000, 4500);

}  // namespace
}  // namespace dotsmith
