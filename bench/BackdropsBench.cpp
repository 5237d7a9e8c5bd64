// QuickBack on a 4000 x 3000 picture, one run per formula with the same
// formula on all three channels, single-threaded: the rate is megapixels per
// second per core. "ThreeFormulas" mixes formulas as a user would, and
// "NewBitmapAndQuickBack" adds making the working bitmap, as the backdrop
// window does for every slider change.
#include <benchmark/benchmark.h>

#include <string>

#include "backdrops/BackdropFormulas.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

BackdropParameters Parameters(int red, int green, int blue) {
    BackdropParameters parameters;
    parameters.formulas = {red, green, blue};
    parameters.offsets = {17, 101, 230};
    parameters.factor = 97;
    return parameters;
}

void RunQuickBack(benchmark::State& state, const BackdropParameters& parameters) {
    Bitmap work(kWidth, kHeight);
    for (auto _ : state) {
        QuickBack(parameters, work);
        benchmark::DoNotOptimize(work.Pixels().data());
    }
    state.counters["MP/s"] =
        benchmark::Counter(double(kPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_NewBitmapAndQuickBack(benchmark::State& state) {
    const BackdropParameters parameters = Parameters(0, 25, 38);
    for (auto _ : state) {
        Bitmap work(kWidth, kHeight);
        QuickBack(parameters, work);
        benchmark::DoNotOptimize(work.Pixels().data());
    }
}
BENCHMARK(BM_NewBitmapAndQuickBack)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    for (int formula = 0; formula < kBackdropFormulaCount; ++formula) {
        const std::string name =
            "BM_QuickBack/" + std::to_string(formula) + "/" + std::string(kBackdropFormulas[size_t(formula)].name);
        benchmark::RegisterBenchmark(name.c_str(), RunQuickBack, Parameters(formula, formula, formula))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_QuickBack/ThreeFormulas", RunQuickBack, Parameters(0, 25, 38))
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace dotsmith
