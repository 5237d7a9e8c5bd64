#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "surface/Surface.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int64_t kPictureBytes = int64_t(kWidth) * kHeight * 3;

// Time per pixel of the whole picture, shown in ns/pixel by the reporter.
void ReportPerPixel(benchmark::State& state) {
    state.counters["per_pixel"] = benchmark::Counter(double(kWidth) * kHeight,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// The reference: moving the picture's bytes once.
void BM_MemcpyPicture(benchmark::State& state) {
    const std::vector<uint8_t> from(size_t(kPictureBytes), 0x80);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPictureBytes);
}
BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMillisecond);

void BM_FillRectWholePicture(benchmark::State& state) {
    Bitmap picture(kWidth, kHeight);
    Surface s(picture);
    s.SetBrushColor(RGB(10, 20, 30));
    for (auto _ : state) {
        s.FillRect(picture.Bounds());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPictureBytes);
}
BENCHMARK(BM_FillRectWholePicture)->Unit(benchmark::kMillisecond);

void BM_CopyRectWholePicture(benchmark::State& state) {
    Bitmap source(kWidth, kHeight), picture(kWidth, kHeight);
    Surface(source).Ellipse(0, 0, kWidth, kHeight);
    Surface s(picture);
    for (auto _ : state) {
        s.CopyRect(picture.Bounds(), source, source.Bounds());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPictureBytes);
}
BENCHMARK(BM_CopyRectWholePicture)->Unit(benchmark::kMillisecond);

// Each round fills the whole uniform picture with the other of two colours.
void BM_FloodFillUniformPicture(benchmark::State& state) {
    Bitmap picture(kWidth, kHeight);
    Surface s(picture);
    Colour area = kWhite, paint = RGB(200, 0, 0);
    for (auto _ : state) {
        s.SetBrushColor(paint);
        s.FloodFill(kWidth / 2, kHeight / 2, area, FloodFillMode::Surface);
        std::swap(area, paint);
    }
    ReportPerPixel(state);
}
BENCHMARK(BM_FloodFillUniformPicture)->Unit(benchmark::kMillisecond);

// A photograph-like picture of small steps between neighbours: the fill with
// a tolerance reaches across them (the argument), and with "every matching
// pixel" tests the whole picture.
void BM_FloodFillWithTolerance(benchmark::State& state) {
    Bitmap noisy(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = noisy.RawScanLine(y);
        for (int x = 0; x < kWidth; ++x, row += 3) row[0] = row[1] = row[2] = uint8_t(100 + (x * 7 + y * 13) % 40);
    }
    const FillMatch match{.tolerance = int(state.range(0)), .everywhere = state.range(1) != 0};
    Bitmap picture = noisy;
    for (auto _ : state) {
        state.PauseTiming();
        picture.Assign(noisy);
        state.ResumeTiming();
        Surface s(picture);
        s.SetBrushColor(RGB(200, 0, 0));
        s.FloodFill(kWidth / 2, kHeight / 2, noisy.Pixel(kWidth / 2, kHeight / 2), FloodFillMode::Surface, match);
    }
    ReportPerPixel(state);
}
BENCHMARK(BM_FloodFillWithTolerance)->Args({8, 0})->Args({40, 0})->Args({40, 1})->Unit(benchmark::kMillisecond);

// 1000 segments between pseudo-random points all over the picture.
void BM_Polyline1000Segments(benchmark::State& state) {
    std::vector<Point> points;
    uint32_t seed = 7;
    for (int i = 0; i <= 1000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int(seed % kWidth);
        seed = seed * 1664525u + 1013904223u;
        points.push_back({x, int(seed % kHeight)});
    }
    Bitmap picture(kWidth, kHeight);
    Surface s(picture);
    s.SetPenWidth(int(state.range(0)));
    for (auto _ : state) s.Polyline(points);
}
BENCHMARK(BM_Polyline1000Segments)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// One move of a rubber band: erase the old outline and draw the new one, in
// not-xor with a clear brush.
template <void (Surface::*Figure)(int, int, int, int)>
void BM_RubberBandMove(benchmark::State& state) {
    Bitmap picture(kWidth, kHeight);
    Surface s(picture);
    s.SetBrushStyle(BrushStyle::Clear);
    s.SetPenMode(PenMode::NotXor);
    int corner = 0;
    for (auto _ : state) {
        (s.*Figure)(10, 10, kWidth - 20 - corner, kHeight - 20 - corner);
        corner = (corner + 1) % 16;
        (s.*Figure)(10, 10, kWidth - 20 - corner, kHeight - 20 - corner);
    }
}
BENCHMARK(BM_RubberBandMove<&Surface::Rectangle>)->Name("BM_RectangleBandMove")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RubberBandMove<&Surface::Ellipse>)->Name("BM_EllipseBandMove")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dotsmith
