// The undo history on a 4000 x 3000 painting: what recording and undoing a
// brush stroke costs, and how much a hundred strokes keep.
#include <benchmark/benchmark.h>

#include "canvas/History.h"
#include "surface/Surface.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A 50-pixel-wide stroke across 400 pixels, a little further on each time.
Rect Stroke(Bitmap& picture, int n) {
    Surface surface(picture);
    surface.SetPenColor(RGB(n % 256, 40, 90));
    surface.SetPenWidth(50);
    const int x = 100 + (n * 37) % 3000;
    const int y = 100 + (n * 53) % 2500;
    surface.MoveTo(x, y);
    surface.LineTo(x + 400, y + 150);
    return {x - 30, y - 30, x + 430, y + 180};
}

void BM_RecordStroke(benchmark::State& state) {
    Bitmap picture(kWidth, kHeight);
    History history;
    history.Reset(picture, "");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Rect hint = Stroke(picture, n++);
        state.ResumeTiming();
        history.Record(picture, "", hint);
    }
}

void BM_UndoStroke(benchmark::State& state) {
    Bitmap picture(kWidth, kHeight);
    History history;
    history.Reset(picture, "");
    history.Record(picture, "", Stroke(picture, 1));
    for (auto _ : state) {
        history.Undo(picture);
        state.PauseTiming();
        history.Redo(picture);
        state.ResumeTiming();
    }
}

void BM_HundredStrokesKept(benchmark::State& state) {
    for (auto _ : state) {
        Bitmap picture(kWidth, kHeight);
        History history;
        history.Reset(picture, "");
        for (int n = 0; n < 100; ++n) history.Record(picture, "", Stroke(picture, n));
        state.counters["MiB"] = double(history.Bytes()) / (1 << 20);
    }
}

BENCHMARK(BM_RecordStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredStrokesKept)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace dotsmith
