// Brushes on a 4000 x 3000 painting: 500 moves of one gesture, reported as
// engine time per move (the press and release are timed apart), and the
// gradient figures over a 1000 x 1000 box, per gesture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "canvas/DrawImage.h"
#include "canvas/Replay.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kMoves = 500;
constexpr int kRadius = 50;
constexpr Point kPress{2000, 1500};

// Colours that change from pixel to pixel, so that every brush has
// something to move and recolour; made once.
const Bitmap& Painting() {
    static const Bitmap painting = [] {
        Bitmap b(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = b.RawScanLine(y);
            for (int x = 0; x < kWidth; ++x) StorePixel(row + size_t(x) * 3, RGB(x % 250, y % 250, (x + y) % 250));
        }
        return b;
    }();
    return painting;
}

void PrepareCanvas(TkryDrawImage& canvas, const char* tool, int penWidth) {
    ResetGesture();
    SetUpStartingPainting(canvas);
    canvas.SetPicture(Painting());
    canvas.Canvas().SetPenWidth(penWidth);
    canvas.Shape = tool;
}

// Round the press point at the drag radius, so a lens keeps radius 50 while
// its angle, and so its strength, turns.
Point AroundPress(int i) {
    const double a = 2 * std::numbers::pi * i / kMoves;
    return {kPress.x + int(std::lround(kRadius * std::cos(a))), kPress.y + int(std::lround(kRadius * std::sin(a)))};
}

// A wandering path across the painting, as a hand would drag.
Point Wandering(int i) {
    const double t = double(i) / kMoves;
    return {int(200 + 3600 * t), int(1500 + 1200 * std::sin(t * 12.0))};
}

using Path = Point (*)(int);

void RunMoves(benchmark::State& state, const char* tool, Path path, int penWidth) {
    TkryDrawImage canvas;
    PrepareCanvas(canvas, tool, penWidth);
    const ShiftState held{.left = true};
    for (auto _ : state) {
        state.PauseTiming();
        canvas.Shape = tool;
        canvas.MouseDown(MouseButton::Left, held, kPress.x, kPress.y);
        state.ResumeTiming();
        for (int i = 0; i < kMoves; ++i) {
            const Point p = path(i);
            canvas.MouseMove(held, p.x, p.y);
        }
        state.PauseTiming();
        canvas.MouseUp(MouseButton::Left, {}, path(kMoves - 1).x, path(kMoves - 1).y);
        canvas.Picture().TakeDirtyRect();
        state.ResumeTiming();
    }
    state.counters["time_per_move"] = benchmark::Counter(
        double(state.iterations()) * kMoves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LensMoves(benchmark::State& state, const char* tool) { RunMoves(state, tool, AroundPress, 1); }
void PenMoves(benchmark::State& state, const char* tool) { RunMoves(state, tool, Wandering, kRadius); }
// The zoom brushes take radius 50 from a pen below 5.
void ZoomMoves(benchmark::State& state, const char* tool) { RunMoves(state, tool, Wandering, 1); }

// What a gesture costs besides its moves: the press-time copy and the release.
void PressAndRelease(benchmark::State& state, const char* tool) {
    TkryDrawImage canvas;
    PrepareCanvas(canvas, tool, 1);
    const ShiftState held{.left = true};
    for (auto _ : state) {
        canvas.Shape = tool;
        canvas.MouseDown(MouseButton::Left, held, kPress.x, kPress.y);
        canvas.MouseMove(held, kPress.x + kRadius, kPress.y);
        canvas.MouseUp(MouseButton::Left, {}, kPress.x + kRadius, kPress.y);
        canvas.Picture().TakeDirtyRect();
    }
}

// A press, a move and the release over a 1000 x 1000 box.
void GradientFigure(benchmark::State& state, const char* tool, int boxHeight) {
    TkryDrawImage canvas;
    PrepareCanvas(canvas, tool, 1);
    canvas.Canvas().SetBrushColor(RGB(40, 90, 200));
    const ShiftState held{.left = true};
    const Point to{kPress.x + 1000, kPress.y + boxHeight};
    for (auto _ : state) {
        canvas.Shape = tool;
        canvas.MouseDown(MouseButton::Left, held, kPress.x, kPress.y);
        canvas.MouseMove(held, to.x, to.y);
        canvas.MouseUp(MouseButton::Left, {}, to.x, to.y);
        canvas.Picture().TakeDirtyRect();
    }
}

#define LENS(tool) BENCHMARK_CAPTURE(LensMoves, tool, #tool)->Unit(benchmark::kMillisecond)
#define PEN(tool) BENCHMARK_CAPTURE(PenMoves, tool, #tool)->Unit(benchmark::kMillisecond)

LENS(fisheyefixbrush);
LENS(twistbrush);
LENS(rotatebrush);
LENS(rimplebrush);
LENS(mbHor);
LENS(mbTop);
LENS(mbBottom);
LENS(mbDiamond);
LENS(mbWaste);
LENS(mbRound);
LENS(mbRound2);
LENS(mbSplitRound);
LENS(mbSplitWaste);
LENS(brightnessbrush);
LENS(contrastbrush);
LENS(saturationbrush);
LENS(mbHorOval);
LENS(mbVerOval);
LENS(mbHorBox);
LENS(mbVerBox);
PEN(fisheyebrush);
PEN(redbrush);
PEN(halfbluebrush);
PEN(darkerbrush);
PEN(lighterbrush);
PEN(graybrush);
PEN(rollmixbrush);
PEN(smoothbrush);
PEN(gradientbrush);
PEN(mixbrush);
BENCHMARK_CAPTURE(ZoomMoves, zoombrush, "zoombrush")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ZoomMoves, zoomkeepbrush, "zoomkeepbrush")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PressAndRelease, twistbrush, "twistbrush")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PressAndRelease, zoombrush, "zoombrush")->Unit(benchmark::kMillisecond);

#define FIGURE(tool) BENCHMARK_CAPTURE(GradientFigure, tool, #tool, 1000)->Unit(benchmark::kMillisecond)
FIGURE(intersphere);
FIGURE(multisphere);
FIGURE(dropletsphere);
FIGURE(wavesphere);
FIGURE(risingwavesphere);
FIGURE(interprect);
FIGURE(intercolumn);
// A long box: 16 discs of 62 pixels along it.
BENCHMARK_CAPTURE(GradientFigure, multisphere_row, "multisphere", 62)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
