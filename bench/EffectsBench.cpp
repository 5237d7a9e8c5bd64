// The effects on a 4000 x 3000 picture. Rates are pixels per second of the
// picture; the memcpy of the picture's bytes is the yardstick of the
// byte-wise tone effects. Times are wall-clock: several effects use both cores.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "BenchPictures.h"
#include "effects/PaintFX.h"
#include "effects/Resample.h"

namespace dotsmith {
namespace {

// kPixels is 12,000,000; it is int64_t because it is multiplied by the iteration count and by 3 in
// CountPixels.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

// One shared TkryPaintFX serves every lambda below; it is const, so only its const members can be
// called.
const TkryPaintFX fx;

// Built on the first call and kept in a static, so every benchmark reads the same picture.
const Bitmap& Photo() {
    static const Bitmap photo = GrainyGradients(kWidth, kHeight);
    return photo;
}

// Items count pixels and bytes count three per pixel, so one run over the picture is 12,000,000
// items and 36,000,000 bytes, which puts the effects' byte rates beside the memcpy below.
void CountPixels(benchmark::State& state, int64_t pixelsPerRun) {
    state.SetItemsProcessed(int64_t(state.iterations()) * pixelsPerRun);
    state.SetBytesProcessed(int64_t(state.iterations()) * pixelsPerRun * 3);
}

// The yardstick: a plain copy of the picture's pixel bytes into a buffer of the same size.
void BM_MemcpyPicture(benchmark::State& state) {
    const Bitmap& from = Photo();
    std::vector<uint8_t> to(from.Pixels().size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.Pixels().data(), to.size());
        // DoNotOptimize and ClobberMemory keep the copy from being dropped as unused.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    CountPixels(state, kPixels);
}
BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// An in-place routine run over and over on one working copy of the picture.
void InPlace(benchmark::State& state, const std::function<void(Bitmap&)>& routine) {
    // work starts as the picture, and the routine is applied to it again on each iteration, so
    // every run after the first works on the previous run's output.
    Bitmap work = Photo();
    for (auto _ : state) {
        routine(work);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kPixels);
}

// A source-to-destination routine from the picture into a second bitmap.
void IntoCopy(benchmark::State& state, const std::function<void(const Bitmap&, Bitmap&)>& routine) {
    // The destination is allocated once; the source is always the untouched picture.
    Bitmap destination(kWidth, kHeight);
    for (auto _ : state) {
        routine(Photo(), destination);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kPixels);
}

// The first argument after the routine's name becomes the benchmark's label, and the rest is
// captured and passed on; every run reports milliseconds of wall-clock time.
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
// Squeeze with the Round kind at 1000, from the picture into the destination.
DOTSMITH_EFFECT_BENCH(IntoCopy, SqueezeRound1000, [](const Bitmap& s, Bitmap& d) {
    fx.Squeeze(s, d, SqueezeKind::Round, 1000);
});
DOTSMITH_EFFECT_BENCH(IntoCopy, RotateClockwise, [](const Bitmap& s, Bitmap& d) { fx.RotateClockwise(s, d); });

// Distortions, at the effects window's presets or at middling slider positions.
DOTSMITH_EFFECT_BENCH(IntoCopy, Twist10, [](const Bitmap& s, Bitmap& d) { fx.Twist(s, d, 10); });
// The factor is passed as a float, 0.6f; the label calls it 60.
DOTSMITH_EFFECT_BENCH(IntoCopy, Fisheye60, [](const Bitmap& s, Bitmap& d) { fx.Fisheye(s, d, 0.6f); });
// The rotation centre is the picture's middle, (2000, 1500); 33 and 90 are timed as separate
// cases.
DOTSMITH_EFFECT_BENCH(IntoCopy, Rotate33, [](const Bitmap& s, Bitmap& d) {
    fx.Rotate(s, d, kWidth / 2, kHeight / 2, 33);
});
DOTSMITH_EFFECT_BENCH(IntoCopy, Rotate90, [](const Bitmap& s, Bitmap& d) {
    fx.Rotate(s, d, kWidth / 2, kHeight / 2, 90);
});
DOTSMITH_EFFECT_BENCH(InPlace, WaveNormal15, [](Bitmap& b) { fx.Wave(b, 15, 0, 0); });
DOTSMITH_EFFECT_BENCH(InPlace, WaveExtra15, [](Bitmap& b) { fx.Wave(b, 15, 0, 1); });
DOTSMITH_EFFECT_BENCH(InPlace, WaveInference5, [](Bitmap& b) { fx.Wave(b, 40, 5, 2); });
DOTSMITH_EFFECT_BENCH(IntoCopy, WingsDeep, [](const Bitmap& s, Bitmap& d) { fx.WingsDeep(s, d, 40, 100); });
DOTSMITH_EFFECT_BENCH(IntoCopy, WingsDown, [](const Bitmap& s, Bitmap& d) { fx.WingsDown(s, d, 40, 100); });
DOTSMITH_EFFECT_BENCH(IntoCopy, WingsUp, [](const Bitmap& s, Bitmap& d) { fx.WingsUp(s, d, 40, 100); });
DOTSMITH_EFFECT_BENCH(IntoCopy, WingsFold, [](const Bitmap& s, Bitmap& d) { fx.WingsFold(s, d, 40, 100); });
DOTSMITH_EFFECT_BENCH(IntoCopy, WingsTouche, [](const Bitmap& s, Bitmap& d) { fx.WingsTouche(s, d, 40, 100); });
DOTSMITH_EFFECT_BENCH(IntoCopy, WingsFlyer, [](const Bitmap& s, Bitmap& d) { fx.WingsFlyer(s, d, 40, 100); });
DOTSMITH_EFFECT_BENCH(IntoCopy, WingsFlipover, [](const Bitmap& s, Bitmap& d) {
    fx.WingsFlipover(s, d, 40, 100);
});
DOTSMITH_EFFECT_BENCH(IntoCopy, WingsWavy, [](const Bitmap& s, Bitmap& d) { fx.WingsWavy(s, d, 40, 100); });
DOTSMITH_EFFECT_BENCH(InPlace, RippleTooth3, [](Bitmap& b) { fx.RippleTooth(b, 3); });
DOTSMITH_EFFECT_BENCH(InPlace, RippleRandom3, [](Bitmap& b) { fx.RippleRandom(b, 3, 1); });
// ApplyShear is a free function, not a TkryPaintFX member.
DOTSMITH_EFFECT_BENCH(InPlace, Shear50, [](Bitmap& b) { ApplyShear(b, 50); });

// Generated images and texturing.
DOTSMITH_EFFECT_BENCH(IntoCopy, Plasma50, [](const Bitmap& s, Bitmap& d) { fx.Plasma(s, s, d, 50, 10); });
// Mandelbrot and Julia share the same arguments and differ only in the final flag.
DOTSMITH_EFFECT_BENCH(InPlace, MandelBrot, [](Bitmap& b) { fx.FractalSet(b, 16, -2.25, -1.491, 0.75, 1.5, true); });
DOTSMITH_EFFECT_BENCH(InPlace, Julia, [](Bitmap& b) { fx.FractalSet(b, 16, -2.25, -1.491, 0.75, 1.5, false); });
DOTSMITH_EFFECT_BENCH(InPlace, Triangles19, [](Bitmap& b) { fx.Triangles(b, 19); });
DOTSMITH_EFFECT_BENCH(InPlace, TexturizeTile3, [](Bitmap& b) { fx.TexturizeTile(b, 3); });
DOTSMITH_EFFECT_BENCH(InPlace, TexturizeOverlap100, [](Bitmap& b) { fx.TexturizeOverlap(b, 100); });
DOTSMITH_EFFECT_BENCH(InPlace, Map50, [](Bitmap& b) { fx.Map(b, 50); });
// The picture is blended with itself at 0.5.
DOTSMITH_EFFECT_BENCH(IntoCopy, Blend50, [](const Bitmap& s, Bitmap& d) { fx.Blend(s, s, d, 0.5); });

// Resample from the picture to another size, counted in destination pixels.
void BM_Resample(benchmark::State& state, const char* kernelName, int width, int height) {
    // The kernel name must be known: FindKernel's result is dereferenced without a check, and its
    // kernel and support go to Resample together.
    const KernelEntry* kernel = FindKernel(kernelName);
    // The destination size sets the scale: 2000 x 1500 is half the picture and 6000 x 4500 is one
    // and a half times it.
    Bitmap destination(width, height);
    for (auto _ : state) {
        Resample(Photo(), destination, kernel->kernel, kernel->support);
        benchmark::ClobberMemory();
    }
    // Counted in destination pixels: 3,000,000 per run at half size and 27,000,000 at one and a
    // half.
    CountPixels(state, int64_t(width) * height);
}
DOTSMITH_EFFECT_BENCH(BM_Resample, MitchellHalf, "Mitchell", 2000, 1500);
DOTSMITH_EFFECT_BENCH(BM_Resample, MitchellOneAndAHalf, "Mitchell", 6000, 4500);
DOTSMITH_EFFECT_BENCH(BM_Resample, Lanczos3Half, "Lanczos3", 2000, 1500);
DOTSMITH_EFFECT_BENCH(BM_Resample, Lanczos3OneAndAHalf, "Lanczos3", 6000, 4500);

}  // namespace
}  // namespace dotsmith
