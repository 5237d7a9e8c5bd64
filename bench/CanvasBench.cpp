#include <benchmark/benchmark.h>

#include <cmath>

#include "canvas/DrawImage.h"
#include "canvas/Replay.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kMoves = 1000;

// A canvas holding a 4000 x 3000 painting with the program's starting pen
// and brush (a solid white brush), and the tool given.
void PrepareCanvas(TkryDrawImage& canvas, const char* tool) {
    ResetGesture();
    SetUpStartingPainting(canvas);
    const Pen pen = canvas.Canvas().GetPen();
    const Brush brush = canvas.Canvas().GetBrush();
    canvas.SetPicture(Bitmap(kWidth, kHeight));
    canvas.Canvas().SetPen(pen);
    canvas.Canvas().SetBrush(brush);
    canvas.Shape = tool;
}

// A wandering path across the painting, as a hand would drag.
Point PathPoint(int i) {
    const double t = double(i) / kMoves;
    return {int(200 + 3600 * t), int(1500 + 1200 * std::sin(t * 12.0))};
}

// One gesture of 1000 moves; the figure reports engine time per move.
void RunGesture(benchmark::State& state, const char* tool) {
    TkryDrawImage canvas;
    PrepareCanvas(canvas, tool);
    const ShiftState held{.left = true};
    for (auto _ : state) {
        canvas.MouseDown(MouseButton::Left, held, 100, 100);
        for (int i = 0; i < kMoves; ++i) {
            const Point p = PathPoint(i);
            canvas.MouseMove(held, p.x, p.y);
        }
        canvas.MouseUp(MouseButton::Left, {}, PathPoint(kMoves - 1).x, PathPoint(kMoves - 1).y);
        canvas.Picture().TakeDirtyRect();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
    state.counters["time_per_move"] = benchmark::Counter(
        double(state.iterations()) * kMoves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FreehandStroke(benchmark::State& state) { RunGesture(state, "freehand"); }
void BM_RectangleBand(benchmark::State& state) { RunGesture(state, "rectangle"); }
BENCHMARK(BM_FreehandStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleBand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
