/*
 * Times drawing gestures on the canvas engine: freehand and rectangle strokes of 1000 moves along
 * one sine-shaped path, and short figure drags of a press, eight even moves and a release for each
 * figure, texture and blur tool. Every benchmark builds its own TkryDrawImage and runs
 * PrepareCanvas first, which resets the gesture state, sets up the starting painting and swaps in
 * a blank picture. Each timed gesture ends with a release and TakeDirtyRect, so the next iteration
 * starts the same way.
 */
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
    // The starting pen and brush are read before SetPicture and set again after it, so the canvas
    // keeps them whatever SetPicture does to the canvas state.
    const Pen pen = canvas.Canvas().GetPen();
    const Brush brush = canvas.Canvas().GetBrush();
    canvas.SetPicture(Bitmap(kWidth, kHeight));
    canvas.Canvas().SetPen(pen);
    canvas.Canvas().SetBrush(brush);
    canvas.Shape = tool;
}

// A wandering path across the painting, as a hand would drag.
Point PathPoint(int i) {
    // t runs from 0 to 0.999, so x goes from 200 to 3796 and y stays within 300..2700 inside the
    // 3000-row picture; for example, i = 500 gives t = 0.5, x = 2000, y = int(1500 + 1200·sin 6) =
    // 1164.
    const double t = double(i) / kMoves;
    return {int(200 + 3600 * t), int(1500 + 1200 * std::sin(t * 12.0))};
}

// One gesture of 1000 moves; the figure reports engine time per move.
void RunGesture(benchmark::State& state, const char* tool) {
    TkryDrawImage canvas;
    PrepareCanvas(canvas, tool);
    // The left button is reported as held on every move, as in a real drag.
    const ShiftState held{.left = true};
    for (auto _ : state) {
        // The press is at (100, 100), not at the path's first point (200, 1500), so the first move
        // already spans a long segment.
        canvas.MouseDown(MouseButton::Left, held, 100, 100);
        for (int i = 0; i < kMoves; ++i) {
            const Point p = PathPoint(i);
            canvas.MouseMove(held, p.x, p.y);
        }
        // The release is at the last path point, i = 999, which is x = 3796.
        canvas.MouseUp(MouseButton::Left, {}, PathPoint(kMoves - 1).x, PathPoint(kMoves - 1).y);
        canvas.Picture().TakeDirtyRect();
    }
    // Items per second gives moves per second; time_per_move uses kIsRate with kInvert, so the
    // same count comes out as seconds per move.
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
    state.counters["time_per_move"] = benchmark::Counter(
        double(state.iterations()) * kMoves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One drag of a figure tool, as the replay's drag makes it: a press, 8 even
// moves and the release; the figure is the time per gesture. The texture
// tools get a short drag: their smallest tiles, the most work they do.
void RunFigureDrag(benchmark::State& state, const char* tool, Point from, Point to, int width = kWidth,
                   int height = kHeight) {
    // Each move is from + (to − from)·i / 8 in integer arithmetic; from kFrom to kTo, i = 1 gives
    // (1250, 975), and i = 8 lands exactly on kTo.
    constexpr int kSteps = 8;
    TkryDrawImage canvas;
    PrepareCanvas(canvas, tool);
    // This replaces the 4000 x 3000 picture from PrepareCanvas with the size asked for, such as
    // 3000 x 3000 for the square spiro run.
    canvas.SetPicture(Bitmap(width, height));
    canvas.Canvas().SetBrushColor(RGB(40, 90, 200));
    const ShiftState held{.left = true};
    for (auto _ : state) {
        // The tool is set again before every press, so each iteration starts with the named tool.
        canvas.Shape = tool;
        canvas.MouseDown(MouseButton::Left, held, from.x, from.y);
        for (int i = 1; i <= kSteps; ++i) {
            canvas.MouseMove(held, from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps);
        }
        canvas.MouseUp(MouseButton::Left, {}, to.x, to.y);
        canvas.Picture().TakeDirtyRect();
    }
}

// A 2000 x 1400 drag box in the middle of the 4000 x 3000 picture.
constexpr Point kFrom{1000, 800};
constexpr Point kTo{3000, 2200};

void BM_FreehandStroke(benchmark::State& state) { RunGesture(state, "freehand"); }
void BM_RectangleBand(benchmark::State& state) { RunGesture(state, "rectangle"); }
BENCHMARK(BM_FreehandStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleBand)->Unit(benchmark::kMillisecond);

// The spirograph needs a square picture; on 4000 x 3000 it only says so.
BENCHMARK_CAPTURE(RunFigureDrag, spiro, "spiro", {1900, 1500}, {1900, 2000}, 3000, 3000)
    ->Unit(benchmark::kMillisecond);
// The default size, so this times the non-square case.
BENCHMARK_CAPTURE(RunFigureDrag, spiro_not_square, "spiro", {1900, 1500}, {1900, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, maze, "maze", kFrom, kTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, blocks, "blocks", kFrom, kTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, bars, "bars", kFrom, kTo)->Unit(benchmark::kMillisecond);
// This drag starts at the picture's corner.
BENCHMARK_CAPTURE(RunFigureDrag, border, "border", {0, 0}, {300, 200})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, decobar, "decobar", kFrom, kTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, decooval, "decooval", kFrom, kTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, waveline, "waveline", kFrom, kTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, fastwaveline, "fastwaveline", kFrom, kTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, colorwaveline, "colorwaveline", kFrom, kTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, borderwaveline, "borderwaveline", kFrom, kTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, decoline, "decoline", kFrom, kTo)->Unit(benchmark::kMillisecond);
// A 1-pixel drag: with the integer steps, moves 1 to 7 stay at (100, 100) and only the eighth
// reaches (101, 101); the other texture and blur tools go 2 pixels.
BENCHMARK_CAPTURE(RunFigureDrag, texlines, "texlines", {100, 100}, {101, 101})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, texrects, "texrects", {100, 100}, {102, 102})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, texovals, "texovals", {100, 100}, {102, 102})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, texpoly, "texpoly", {100, 100}, {102, 102})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, texcurves, "texcurves", {100, 100}, {102, 102})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, blurlines, "blurlines", {100, 100}, {101, 101})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, blurrects, "blurrects", {100, 100}, {102, 102})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, blurovals, "blurovals", {100, 100}, {102, 102})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, blurpoly, "blurpoly", {100, 100}, {102, 102})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFigureDrag, blurcurves, "blurcurves", {100, 100}, {102, 102})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
