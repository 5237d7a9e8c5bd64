// From a slider change in the effects window to the preview's repaint, on a
// 4000 x 3000 painting: what a user waits for while dragging a slider.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTreeWidget>

#include "BenchPictures.h"
#include "app/MainForm.h"
#include "app/commands/ImageCommands.h"
#include "app/commands/ToolWindowCommands.h"
#include "effects/ZirovavEffectsF.h"

namespace dotsmith::ui {
namespace {

// Builds one window on first call, shared by every benchmark in the run and never deleted. It
// holds a 4000 x 3000 striped picture and has run the image menu's effects command, so later calls
// only return it.
TMainForm& Form() {
    static TMainForm* form = [] {
        auto* f = new TMainForm;
        f->Painting().SetPicture(StripedBytes(4000, 3000));
        f->Image().ImageEffectsClick();
        return f;
    }();
    return *form;
}

// The effect is chosen by its path in the tree, and EListClick applies that choice. The first
// WaitForPreview runs before the timed loop, so the preview for the newly chosen effect is not
// counted.
void SliderToPreview(benchmark::State& state, const char* effect) {
    TZirovavEffectsF& window = Form().Windows().EffectsWindow();
    window.ETree()->setCurrentItem(window.Node(effect));
    window.EListClick();
    window.WaitForPreview();
    QScrollBar* bar = window.EBar();
    int step = 0;
    for (auto _ : state) {
        // Alternate between two positions inside the effect's range.
        bar->setValue(step++ % 2 ? bar->minimum() + 1 : (bar->minimum() + bar->maximum()) / 2);
        // The wait is inside the timed loop, so each round counts everything up to the preview
        // being finished, not just the setValue call.
        window.WaitForPreview();
    }
}

// Registers one benchmark per effect path, reported in milliseconds, with at least one second of
// iterations.
#define PREVIEW(name, path) BENCHMARK_CAPTURE(SliderToPreview, name, path)->Unit(benchmark::kMillisecond)->MinTime(1.0)
PREVIEW(contrast, "Contrast");
PREVIEW(saturation, "Saturation");
PREVIEW(brightness, "Brightness");
PREVIEW(colors_red, "Colors/Red");
PREVIEW(solarize, "Solarize");
PREVIEW(posterize, "Posterize");
PREVIEW(gaussian_blur, "Blur/Gaussian Blur");
PREVIEW(split_blur, "Blur/Split Blur");
PREVIEW(noise_color, "Noise/Color");
PREVIEW(seamless, "Seamless");
PREVIEW(mosaic, "Mosaic");
PREVIEW(twist, "Twist");
PREVIEW(fisheye, "Fisheye");
PREVIEW(wave_normal, "Wave/Normal");
PREVIEW(rotate, "Rotate");
PREVIEW(split_light, "Split Light");
PREVIEW(wings_deep, "Wings/Deep");
PREVIEW(emboss, "Emboss");
PREVIEW(squeeze_round, "Squeeze/Round");
PREVIEW(split_round, "Split/Round");
PREVIEW(shear, "Shear");
PREVIEW(plasma, "Plasma");
PREVIEW(mandelbrot, "MandelBrot");
PREVIEW(triangles, "Triangles");
PREVIEW(ripple_random, "Ripple/Random");
PREVIEW(texturize_tile, "Texturize/Tile");
PREVIEW(map, "Map");

}  // namespace
}  // namespace dotsmith::ui
