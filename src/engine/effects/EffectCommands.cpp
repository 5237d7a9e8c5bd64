#include "effects/EffectCommands.h"

#include <charconv>
#include <string>

#include "core/Error.h"

namespace dotsmith {

namespace {

using InPlaceRoutine = void (TkryPaintFX::*)(Bitmap&, int) const;
using BandRoutine = void (TkryPaintFX::*)(Bitmap&, int, int) const;
using IntoNewRoutine = void (TkryPaintFX::*)(const Bitmap&, Bitmap&, int) const;
using ShapeRoutine = void (TkryPaintFX::*)(const Bitmap&, Bitmap&, SqueezeKind, int) const;

// Commands whose result goes to a new bitmap make it the working bitmap's
// size. A new bitmap is white, so that is what shows where a routine leaves
// pixels unwritten (the margins of Squeeze and Split).
EffectOutcome NewBitmapLike(const Bitmap& work) {
    EffectOutcome outcome;
    outcome.preview = EffectPreview::NewBitmap;
    outcome.newBitmap = Bitmap(work.Width(), work.Height());
    return outcome;
}

template <InPlaceRoutine Routine>
EffectOutcome RunOnWork(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    (context.paintFX.*Routine)(work, sliders.ebar);
    return {};
}

// The Colors family: the second slider gives the band's low end, EBar its high end.
template <BandRoutine Routine>
EffectOutcome RunColorBand(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    (context.paintFX.*Routine)(work, sliders.extra, sliders.ebar);
    return {};
}

template <IntoNewRoutine Routine>
EffectOutcome RunIntoNewBitmap(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    EffectOutcome outcome = NewBitmapLike(work);
    (context.paintFX.*Routine)(work, outcome.newBitmap, sliders.ebar);
    return outcome;
}

template <ShapeRoutine Routine, SqueezeKind Kind>
EffectOutcome RunShapeIntoNewBitmap(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    EffectOutcome outcome = NewBitmapLike(work);
    (context.paintFX.*Routine)(work, outcome.newBitmap, Kind, sliders.ebar);
    return outcome;
}

template <SqueezeKind Kind>
constexpr EffectRun kSqueeze = RunShapeIntoNewBitmap<&TkryPaintFX::Squeeze, Kind>;
template <SqueezeKind Kind>
constexpr EffectRun kSplit = RunShapeIntoNewBitmap<&TkryPaintFX::Split, Kind>;

EffectOutcome RunSplitLight(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    ApplySplitLight(work, sliders.ebar, context.splitLightCurve);
    return {};
}

EffectOutcome RunEmboss(Bitmap& work, const EffectSliders&, const EffectContext& context) {
    context.paintFX.Emboss(work);
    return {};
}

}  // namespace

const std::array<EffectCommand, kEffectCount> kEffectCommands = {{
    {"Contrast", 100, 0, 0, RunOnWork<&TkryPaintFX::Contrast>},
    {"Saturation", 255, 0, 0, RunOnWork<&TkryPaintFX::Saturation>},
    {"Brightness", 100, 0, 0, RunOnWork<&TkryPaintFX::Brightness>},
    {"Blur/Gaussian Blur", 20, 0, 0, RunOnWork<&TkryPaintFX::GaussianBlur>},
    {"Blur/Split Blur", 30, 0, 0, RunOnWork<&TkryPaintFX::SplitBlur>},
    {"Noise/Color", 200, 0, 0, RunOnWork<&TkryPaintFX::ColorNoise>},
    {"Noise/Mono", 200, 0, 0, RunOnWork<&TkryPaintFX::MonoNoise>},
    {"Smooth", 20, 0, 0, RunOnWork<&TkryPaintFX::Smooth>},
    {"Seamless", 15, 3, 5, RunOnWork<&TkryPaintFX::Seamless>},
    {"Mosaic", 30, 2, 15, RunOnWork<&TkryPaintFX::Mosaic>},
    {"Twist", 50, 1, 10, nullptr},
    {"Fisheye", 100, 55, 60, nullptr},
    {"Wave/Normal", 200, 1, 15, nullptr},
    {"Wave/Extra", 200, 1, 15, nullptr},
    {"Wave/Inference", 10, 1, 1, nullptr},
    {"Rotate", 360, 0, 0, nullptr},
    {"Split Light", 10, 1, 1, RunSplitLight},
    {"Wings/Deep", 400, 1, 1, nullptr},
    {"Wings/Down", 400, 1, 1, nullptr},
    {"Wings/Up", 400, 1, 1, nullptr},
    {"Wings/Fold", 400, 1, 1, nullptr},
    {"Wings/Touche", 400, 1, 1, nullptr},
    {"Wings/Flyer", 400, 1, 1, nullptr},
    {"Wings/Flipover", 400, 1, 1, nullptr},
    {"Wings/Wavy", 400, 1, 1, nullptr},
    {"Emboss", 100, 0, 0, RunEmboss},
    {"Colors/Red", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsRed>},
    {"Colors/Green", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsGreen>},
    {"Colors/Blue", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsBlue>},
    {"Colors/XRed", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsXRed>},
    {"Colors/XGreen", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsXGreen>},
    {"Colors/XBlue", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsXBlue>},
    {"Squeeze/Horizontal", 255, 0, 0, kSqueeze<SqueezeKind::Horizontal>},
    {"Squeeze/Top", 255, 0, 0, kSqueeze<SqueezeKind::Top>},
    {"Squeeze/Bottom", 255, 0, 0, kSqueeze<SqueezeKind::Bottom>},
    {"Squeeze/Diamond", 255, 0, 0, kSqueeze<SqueezeKind::Diamond>},
    {"Squeeze/Waste", 255, 0, 0, kSqueeze<SqueezeKind::Waste>},
    {"Squeeze/Round", 255, 0, 0, kSqueeze<SqueezeKind::Round>},
    {"Squeeze/Double Round", 255, 0, 0, kSqueeze<SqueezeKind::DoubleRound>},
    {"Split/Round", 255, 0, 0, kSplit<SqueezeKind::SplitRound>},
    {"Split/Waste", 255, 0, 0, kSplit<SqueezeKind::SplitWaste>},
    {"Shear", 100, 0, 0, nullptr},
    {"Plasma", 100, 1, 1, nullptr},
    {"MandelBrot", 100, 0, 0, nullptr},
    {"Julia", 100, 0, 0, nullptr},
    {"Triangles", 127, 5, 19, nullptr},
    {"Ripple/Tooth", 100, 3, 3, nullptr},
    {"Ripple/Triangle", 100, 3, 3, nullptr},
    {"Ripple/Random", 100, 3, 3, nullptr},
    {"Texturize/Tile", 100, 3, 3, nullptr},
    {"Texturize/Overlap", 100, 3, 3, nullptr},
    {"Map", 100, 1, 1, nullptr},
    {"Blend", 100, 0, 0, nullptr},
    {"Solarize", 255, 0, 1, RunIntoNewBitmap<&TkryPaintFX::Solarize>},
    {"Posterize", 255, 1, 1, RunIntoNewBitmap<&TkryPaintFX::Posterize>},
}};

int FindEffect(std::string_view numberOrPath) {
    int number = -1;
    const char* end = numberOrPath.data() + numberOrPath.size();
    const auto [stop, problem] = std::from_chars(numberOrPath.data(), end, number);
    if (problem == std::errc() && stop == end) return number >= 0 && number < kEffectCount ? number : -1;
    for (int i = 0; i < kEffectCount; ++i) {
        if (kEffectCommands[size_t(i)].treePath == numberOrPath) return i;
    }
    return -1;
}

EffectOutcome RunEffectCommand(int number, Bitmap& work, const EffectSliders& sliders,
                               const EffectContext& context) {
    const EffectCommand& command = kEffectCommands.at(size_t(number));
    if (!command.run) {
        throw Error("The effect \"" + std::string(command.treePath) + "\" is not available yet.");
    }
    work.SetPixelFormat24();
    return command.run(work, sliders, context);
}

}  // namespace dotsmith
