// The selection on a 4000 x 3000 photo: the magic wand, the outline drawn
// around a selection, crop and autocrop, and the floating pixels moved.
#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "selection/FloatingPixels.h"
#include "selection/MaskOutline.h"
#include "selection/SelectionEdits.h"
#include "selection/SelectionShapes.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

const Bitmap& Photo() {
    static const Bitmap photo = GrainyGradients(kWidth, kHeight);
    return photo;
}

// A wand click whose tolerance reaches about half of the gradients' colours.
void BM_MagicWand(benchmark::State& state) {
    const bool everywhere = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(WandMask(Photo(), {kWidth / 2, kHeight / 2}, 60, everywhere));
}
BENCHMARK(BM_MagicWand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WandOutline(benchmark::State& state) {
    const SelectionMask mask = WandMask(Photo(), {kWidth / 2, kHeight / 2}, 60, false);
    for (auto _ : state) benchmark::DoNotOptimize(SelectionOutline(mask));
    state.counters["edges"] = double(SelectionOutline(mask).size());
}
BENCHMARK(BM_WandOutline)->Unit(benchmark::kMillisecond);

void BM_CropToSelection(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap picture = Photo();
        state.ResumeTiming();
        CropPicture(picture, {100, 100, kWidth - 100, kHeight - 100});
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_CropToSelection)->Unit(benchmark::kMillisecond);

// A photo with a white frame of 200 pixels: every row and column is read.
void BM_Autocrop(benchmark::State& state) {
    Bitmap framed(kWidth, kHeight);
    for (int y = 200; y < kHeight - 200; ++y) {
        std::copy_n(Photo().ScanLine(y) + 600, size_t(kWidth - 400) * 3, framed.ScanLine(y) + 600);
    }
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap picture = framed;
        state.ResumeTiming();
        CropPicture(picture, AutocropArea(picture, std::nullopt, 0));
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_Autocrop)->Unit(benchmark::kMillisecond);

// Scaling or turning a floating 2000 x 2000 selection resamples it once per pointer move.
void BM_PlaceFloating(benchmark::State& state) {
    const SelectionMask mask = RectangleMask(kWidth, kHeight, {1000, 500, 3000, 2500});
    const CoveredPixels lifted = LiftSelection(Photo(), mask);
    const FloatPlacement placement{900, 400, 2100, 2050, state.range(1) / 100.0};
    for (auto _ : state) benchmark::DoNotOptimize(PlacePixels(lifted, placement, Resampling(state.range(0))));
}
BENCHMARK(BM_PlaceFloating)->Args({0, 0})->Args({1, 0})->Args({1, 30})->Args({2, 30})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
