// The adjustments on a 4000 x 3000 picture, each from the untouched picture
// into a result of its own, as the Adjust dialogs' previews work. Times are
// wall-clock: the adjustments work in bands of rows on every core.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "BenchPictures.h"
#include "adjust/Adjustments.h"

namespace dotsmith {
namespace {

// All three benchmarks share one picture size; kPixels is 12,000,000 and is kept as int64_t so
// that the product with the iteration count at the end of BM_Adjust does not overflow 32 bits,
// which would happen after about 179 iterations.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

// The picture is built on the first call and kept in a function-local static, so every adjustment
// below reads the same bitmap.
const Bitmap& Photo() {
    static const Bitmap photo = GrainyGradients(kWidth, kHeight);
    return photo;
}

using Values = std::vector<std::pair<const char*, const char*>>;

// The name must match a known adjustment, because the result of FindAdjustment is dereferenced
// without a check; the result bitmap is allocated once, outside the timed loop.
void BM_Adjust(benchmark::State& state, const char* name, const Values& values) {
    AdjustSettings settings(*FindAdjustment(name));
    // Each pair is applied in the order given; an empty list, as for "invert", leaves the settings
    // as constructed.
    for (const auto& [parameter, value] : values) settings.SetText(parameter, value);
    Bitmap result = Bitmap::Unfilled(kWidth, kHeight);
    for (auto _ : state) {
        ApplyAdjustment(settings, Photo(), result);
        // ClobberMemory makes the writes into result count as observed, so the call cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    // The items rate is pixels per second, for example 10 iterations times 12,000,000 gives
    // 120,000,000 pixels.
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

// Each capture registers "BM_Adjust/<label>" with the adjustment name and its parameter pairs;
// UseRealTime reports wall-clock time rather than CPU time.
BENCHMARK_CAPTURE(BM_Adjust, Levels, "levels", {{"black", "10"}, {"white", "240"}, {"gamma", "1.2"}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjust, Curves, "curves", {{"points", "0,0:64,40:192,220:255,255"}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjust, BrightnessContrast, "brightness-contrast", {{"brightness", "10"}, {"contrast", "20"}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjust, Invert, "invert", {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjust, AutoLevel, "auto-level", {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjust, Greyscale, "greyscale", {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjust, Sepia, "sepia", {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjust, HueSaturation, "hsl", {{"hue", "30"}, {"saturation", "-20"}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjust, SharpenRadius2, "sharpen", {{"radius", "2"}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace dotsmith
