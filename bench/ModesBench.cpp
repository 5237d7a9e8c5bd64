// Per-move cost of the mirror, symmetry, clone, range and paste modes and of
// the airbrush: 500 moves on a 4000 x 3000 painting, selections of 100 x 100.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "canvas/DrawImage.h"
#include "canvas/Replay.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kMoves = 500;

// A wandering path across the painting, as a hand would drag.
Point PathPoint(int i) {
    const double t = double(i) / kMoves;
    return {int(200 + 3600 * t), int(1500 + 1200 * std::sin(t * 12.0))};
}

// The painting, a 100 x 100 selection, LastEndPoint for the clones, and the
// airbrush at its largest, spraying at every move.
void PrepareCanvas(TkryDrawImage& canvas, const std::string& tool, int penWidth) {
    ResetGesture();
    SetUpStartingPainting(canvas);
    canvas.SetPicture(Bitmap(kWidth, kHeight));
    Gesture().SelectionRect = {1000, 1000, 1099, 1099};
    Gesture().LastEndPoint = {500, 500};
    canvas.Canvas().SetPenWidth(penWidth);
    canvas.AirBrush.SetSize(TAirBrush::kMaxSize);
    canvas.AirBrush.SetInterval(-1);
    canvas.Shape = tool;
}

// Only the moves are timed: the press (the range modes capture the
// selection there) and the release are what a gesture costs besides.
void RunModeGesture(benchmark::State& state, const std::string& tool, int penWidth, ShiftState held) {
    TkryDrawImage canvas;
    PrepareCanvas(canvas, tool, penWidth);
    const Point last = PathPoint(kMoves - 1);
    for (auto _ : state) {
        state.PauseTiming();
        canvas.MouseDown(MouseButton::Left, held, 100, 100);
        state.ResumeTiming();
        for (int i = 0; i < kMoves; ++i) canvas.MouseMove(held, PathPoint(i).x, PathPoint(i).y);
        state.PauseTiming();
        canvas.MouseUp(MouseButton::Left, {}, last.x, last.y);
        canvas.Picture().TakeDirtyRect();
        state.ResumeTiming();
    }
    state.counters["time_per_move"] = benchmark::Counter(
        double(state.iterations()) * kMoves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Mode(benchmark::State& state, const char* tool) { RunModeGesture(state, tool, 1, {.left = true}); }
// The clones copy a pen-wide square: 100 x 100, as the pastes do.
void BM_Clone(benchmark::State& state, const char* tool) { RunModeGesture(state, tool, 100, {.left = true}); }
// "paste" copies at a move only while Shift is held.
void BM_PasteTrail(benchmark::State& state) { RunModeGesture(state, "paste", 1, {.shift = true, .left = true}); }

BENCHMARK_CAPTURE(BM_Mode, vmirror, "vmirror")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mode, mirror4, "mirror4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mode, sym, "sym")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clone, cloneall, "cloneall")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clone, clonenottarget, "clonenottarget")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mode, rangemove, "rangemove")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mode, rangesmear, "rangesmear")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTrail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mode, airbrush, "airbrush")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
