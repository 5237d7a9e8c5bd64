// The same operations on 1, 12 and 48 megapixels (1155 x 866, 4000 x 3000,
// 8000 x 6000): the per_megapixel counter stays flat where the cost grows
// linearly with the picture. Times are wall-clock: several operations use
// both cores.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <utility>

#include "BenchPictures.h"
#include "canvas/DrawImage.h"
#include "canvas/GestureState.h"
#include "canvas/Replay.h"
#include "effects/PaintFX.h"
#include "formats/classic/Png.h"

namespace dotsmith {
namespace {

// A single const effects object shared by every lambda below.
const TkryPaintFX fx;

// Made once for each size the benchmarks' arguments give.
const Bitmap& Photo(int width, int height) {
    // Caches one picture per width and height. try_emplace adds an empty entry the first time a
    // size is seen, and only then is it filled. The returned reference stays valid because
    // std::map never moves its nodes.
    static std::map<std::pair<int, int>, Bitmap> photos;
    auto [place, added] = photos.try_emplace({width, height});
    if (added) place->second = GrainyGradients(width, height);
    return place->second;
}

void PerMegapixel(benchmark::State& state, int width, int height) {
    const double megapixels = double(width) * height / 1e6;
    // Gives iterations times megapixels divided by the measured time, inverted into time per
    // megapixel. For example, 10 rounds on 4000 x 3000 (12 MP) in 1.2 s give 120 MP per 1.2 s,
    // which is 0.01 s per megapixel.
    state.counters["per_megapixel"] = benchmark::Counter(
        double(state.iterations()) * megapixels, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

using Operation = std::function<void(const Bitmap& photo, Bitmap& work)>;

// photo is a read-only source shared through the cache. work is a single copy made before the
// loop, so operations that change w in place, such as Contrast and GaussianBlur, act each round on
// what the last round left. ClobberMemory keeps those writes from being optimised away.
void Scaled(benchmark::State& state, const Operation& operation) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const Bitmap& photo = Photo(width, height);
    Bitmap work = photo;
    for (auto _ : state) {
        operation(photo, work);
        benchmark::ClobberMemory();
    }
    PerMegapixel(state, width, height);
}

// A texture tool's drag at its smallest tiles, on a canvas of the size given.
void TextureDrag(benchmark::State& state, const char* tool) {
    const int width = int(state.range(0)), height = int(state.range(1));
    // The gesture is reset before a blank canvas of the given size is set up. Each round is a
    // press at (100, 100) and a release at (102, 102) with the tool named by Shape.
    ResetGesture();
    TkryDrawImage canvas;
    SetUpStartingPainting(canvas);
    canvas.SetPicture(Bitmap(width, height));
    canvas.Shape = tool;
    for (auto _ : state) {
        canvas.MouseDown(MouseButton::Left, {.left = true}, 100, 100);
        canvas.MouseUp(MouseButton::Left, {}, 102, 102);
    }
    PerMegapixel(state, width, height);
}

void Sizes(benchmark::internal::Benchmark* b) {
    // range(0) is the width and range(1) the height, as Scaled and TextureDrag read them.
    b->Args({1155, 866})->Args({4000, 3000})->Args({8000, 6000})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Registers an Operation lambda under the given name at each of the three sizes.
#define SCALED(name, ...) BENCHMARK_CAPTURE(Scaled, name, __VA_ARGS__)->Apply(Sizes)
SCALED(Copy, [](const Bitmap& p, Bitmap& w) { w.Assign(p); });
SCALED(Contrast, [](const Bitmap&, Bitmap& w) { fx.Contrast(w, 50); });
SCALED(GaussianBlur, [](const Bitmap&, Bitmap& w) { fx.GaussianBlur(w, 20); });
// Twist, Fisheye, Rotate and WingsDeep read from p and write into w, so their input is the same
// every round.
SCALED(Twist, [](const Bitmap& p, Bitmap& w) { fx.Twist(p, w, 10); });
SCALED(Fisheye, [](const Bitmap& p, Bitmap& w) { fx.Fisheye(p, w, 0.6f); });
SCALED(Rotate, [](const Bitmap& p, Bitmap& w) { fx.Rotate(p, w, p.Width() / 2, p.Height() / 2, 33); });
SCALED(WingsDeep, [](const Bitmap& p, Bitmap& w) { fx.WingsDeep(p, w, 40, 100); });
// The work bitmap is unused here. DoNotOptimize keeps the encoded result from being dropped.
SCALED(EncodePng, [](const Bitmap& p, Bitmap&) { benchmark::DoNotOptimize(EncodePng(p)); });
BENCHMARK_CAPTURE(TextureDrag, texpoly, "texpoly")->Apply(Sizes);
BENCHMARK_CAPTURE(TextureDrag, blurrects, "blurrects")->Apply(Sizes);

}  // namespace
}  // namespace dotsmith
