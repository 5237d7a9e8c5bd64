/*
 * Defines the table of effect commands, where each row gives an effect number its tree path, main
 * slider range and starting position, slider readings and run function. It also provides lookup,
 * titling, slider text and dispatch over that table. The run functions are thin adapters. Template
 * wrappers bind a TkryPaintFX member at compile time and pass the slider positions in the order
 * that routine takes them. They either rewrite work in place, returning a default outcome whose
 * preview is Work, or fill a new bitmap made by NewBitmapLike. RunEffectCommand converts work to
 * 24-bit before any run function sees it.
 */
#include "effects/EffectCommands.h"

#include <charconv>
#include <cstdio>

namespace dotsmith {

namespace {

using InPlaceRoutine = void (TkryPaintFX::*)(Bitmap&, int) const;
using BandRoutine = void (TkryPaintFX::*)(Bitmap&, int, int) const;
using IntoNewRoutine = void (TkryPaintFX::*)(const Bitmap&, Bitmap&, int) const;
using ShapeRoutine = void (TkryPaintFX::*)(const Bitmap&, Bitmap&, SqueezeKind, int) const;
using WingsRoutine = void (TkryPaintFX::*)(const Bitmap&, Bitmap&, double, int) const;

// Which routines write every pixel of the new bitmap they are given.
enum class Writes { SomePixels, EveryPixel };

// Commands whose result goes to a new bitmap make it the working bitmap's
// size. A new bitmap is white, so that is what shows where a routine leaves
// pixels unwritten (the margins of Squeeze and Split, the corners Rotate
// leaves); a routine that writes every pixel gets it unfilled, which spares
// the preview a pass over the whole picture.
EffectOutcome NewBitmapLike(const Bitmap& work, Writes writes = Writes::SomePixels) {
    EffectOutcome outcome;
    outcome.preview = EffectPreview::NewBitmap;
    outcome.newBitmap = writes == Writes::EveryPixel ? Bitmap::Unfilled(work.Width(), work.Height())
                                                         : Bitmap(work.Width(), work.Height());
    return outcome;
}

// Routine is a non-type template argument, so each table entry gets its own function with the
// plain EffectRun signature. Returning {} leaves preview at Work, so the rewritten work bitmap is
// what shows.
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

// Work is passed only as the read-only source. The result goes into an unfilled bitmap of work's
// size, which these routines cover completely.
template <IntoNewRoutine Routine>
EffectOutcome RunIntoNewBitmap(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    EffectOutcome outcome = NewBitmapLike(work, Writes::EveryPixel);
    (context.paintFX.*Routine)(work, outcome.newBitmap, sliders.ebar);
    return outcome;
}

// Kind is a second template argument, so one wrapper serves every Squeeze and Split shape. The new
// bitmap is white-filled because these routines leave margins unwritten.
template <ShapeRoutine Routine, SqueezeKind Kind>
EffectOutcome RunShapeIntoNewBitmap(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    EffectOutcome outcome = NewBitmapLike(work);
    (context.paintFX.*Routine)(work, outcome.newBitmap, Kind, sliders.ebar);
    return outcome;
}

// kSqueeze and kSplit are variable templates holding function pointers, so a table row names a
// shape with one short expression. Both use the same wrapper with a different member routine.
template <SqueezeKind Kind>
constexpr EffectRun kSqueeze = RunShapeIntoNewBitmap<&TkryPaintFX::Squeeze, Kind>;
template <SqueezeKind Kind>
constexpr EffectRun kSplit = RunShapeIntoNewBitmap<&TkryPaintFX::Split, Kind>;

// Split Light takes its curve from the context rather than from TkryPaintFX, and it rewrites work
// in place.
EffectOutcome RunSplitLight(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    ApplySplitLight(work, sliders.ebar, context.splitLightCurve);
    return {};
}

// Every slider is ignored. The table gives this entry an empty ebar reading, so DescribeSlider
// shows just the bare position.
EffectOutcome RunEmboss(Bitmap& work, const EffectSliders&, const EffectContext& context) {
    context.paintFX.Emboss(work);
    return {};
}

EffectOutcome RunFisheye(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    EffectOutcome outcome = NewBitmapLike(work, Writes::EveryPixel);
    // The position is a percentage turned into a fraction. Position 55 gives 0.55, matching the
    // table's 0.01 reading scale for "strength".
    context.paintFX.Fisheye(work, outcome.newBitmap, float(sliders.ebar / 100.0));
    return outcome;
}

// Normal and Extra wave by EBar; Inference waves by the second slider and
// folds in EBar as its inference.
template <int Style>
EffectOutcome RunWave(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    // Styles 0 and 1 pass 0 as the third argument. For example, Wave/Inference with extra 3 and
    // ebar 7 calls Wave(work, 3, 7, 2).
    constexpr bool kInference = Style == 2;
    context.paintFX.Wave(work, kInference ? sliders.extra : sliders.ebar, kInference ? sliders.ebar : 0, Style);
    return {};
}

// The corners the turned picture leaves show the new bitmap's white.
EffectOutcome RunRotate(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    // This is the one table entry with readsPivot set, so cx and cy reach the routine as the
    // turning centre.
    EffectOutcome outcome = NewBitmapLike(work);
    context.paintFX.Rotate(work, outcome.newBitmap, sliders.cx, sliders.cy, sliders.ebar);
    return outcome;
}

// The Wings family: the second slider is the factor, EBar the period.
template <WingsRoutine Routine>
EffectOutcome RunWings(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    // Every Wings routine here fills all pixels, so the new bitmap is left unfilled.
    EffectOutcome outcome = NewBitmapLike(work, Writes::EveryPixel);
    (context.paintFX.*Routine)(work, outcome.newBitmap, sliders.extra, sliders.ebar);
    return outcome;
}

EffectOutcome RunShear(Bitmap& work, const EffectSliders& sliders, const EffectContext&) {
    ApplyShear(work, sliders.ebar);
    return {};
}

// Plasma needs a turbulence of at least 10 and moves the second slider there
// itself. It displaces two copies of the painting into work.
EffectOutcome RunPlasma(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    constexpr int kLeastTurbulence = 10;
    EffectOutcome outcome;
    int turbulence = sliders.extra;
    // With extra at 4 the run uses 10 and reports extraMovedTo = 10, so the window can move the
    // slider to match. Positions of 10 or more leave extraMovedTo empty.
    if (turbulence < kLeastTurbulence) outcome.extraMovedTo = turbulence = kLeastTurbulence;
    // Both copies are taken before Plasma writes into work, so the picture is read as it was even
    // though work is also the destination.
    const Bitmap source = work;
    const Bitmap displacement = work;
    context.paintFX.Plasma(source, displacement, work, sliders.ebar, turbulence);
    return outcome;
}

// MandelBrot and Julia: EBar moves the left edge of the plane, the second
// slider the top edge.
template <bool Mandelbrot>
EffectOutcome RunFractal(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    // EBar 0 puts the left edge at -2.25 and EBar 100 puts it at 0.55. Extra 0 puts the top at
    // -1.5 and extra 100 puts it at -0.6. The right and bottom edges stay at 0.75 and 1.5, with 16
    // iterations. These formulas match the table's readings, so DescribeSlider shows the same
    // coordinates.
    context.paintFX.FractalSet(work, 16, 0.028 * sliders.ebar - 2.25, 0.009 * sliders.extra - 1.5, 0.75, 1.5,
                               Mandelbrot);
    return {};
}

EffectOutcome RunRippleRandom(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    // A seed in the context makes the ripple repeatable. Without one, the overload taking no seed
    // is called.
    if (context.randomSeed) {
        context.paintFX.RippleRandom(work, sliders.ebar, *context.randomSeed);
    } else {
        context.paintFX.RippleRandom(work, sliders.ebar);
    }
    return {};
}

// Blend mixes the painting with the clipboard's bitmap. Without one, or with
// one of another size, nothing is shown.
EffectOutcome RunBlend(Bitmap& work, const EffectSliders& sliders, const EffectContext& context) {
    const Bitmap* clipboard = context.clipboard;
    // Blend needs a clipboard bitmap exactly the size of the working bitmap. A missing bitmap or
    // any mismatch in width or height ends the run before any pixel is touched.
    if (!clipboard || clipboard->Width() != work.Width() || clipboard->Height() != work.Height()) {
        // The new bitmap stays empty here, and preview Nothing tells the caller not to show it.
        return {.preview = EffectPreview::Nothing};
    }
    EffectOutcome outcome = NewBitmapLike(work, Writes::EveryPixel);
    // The slider's 0–100 becomes a 0–1 mix, as the "mix" reading's 0.01 scale shows.
    context.paintFX.Blend(work, *clipboard, outcome.newBitmap, sliders.ebar / 100.0);
    return outcome;
}

}  // namespace

// Each row gives the tree path, EBar maximum, minimum and starting position, the run function,
// then optional readings. Omitted readings default to ebar read as "amount" at scale 1 and extra
// unread. The row order is the effect number, so inserting a row renumbers every later effect. The
// array size is kEffectCount, so extra rows fail to compile.
const std::array<EffectCommand, kEffectCount> kEffectCommands = {{
    {"Contrast", 100, 0, 0, RunOnWork<&TkryPaintFX::Contrast>},
    {"Saturation", 255, 0, 0, RunOnWork<&TkryPaintFX::Saturation>},
    {"Brightness", 100, 0, 0, RunOnWork<&TkryPaintFX::Brightness>},
    {"Blur/Gaussian Blur", 20, 0, 0, RunOnWork<&TkryPaintFX::GaussianBlur>, {"radius", 1, 0, " px"}},
    {"Blur/Split Blur", 30, 0, 0, RunOnWork<&TkryPaintFX::SplitBlur>, {"distance", 1, 0, " px"}},
    {"Noise/Color", 200, 0, 0, RunOnWork<&TkryPaintFX::ColorNoise>, kAmount, kNotRead, false, kReadsRandomSource},
    {"Noise/Mono", 200, 0, 0, RunOnWork<&TkryPaintFX::MonoNoise>, kAmount, kNotRead, false, kReadsRandomSource},
    {"Smooth", 20, 0, 0, RunOnWork<&TkryPaintFX::Smooth>},
    {"Seamless", 15, 3, 5, RunOnWork<&TkryPaintFX::Seamless>},
    {"Mosaic", 30, 2, 15, RunOnWork<&TkryPaintFX::Mosaic>, {"block size", 1, 0, " px"}},
    {"Twist", 50, 1, 10, RunIntoNewBitmap<&TkryPaintFX::Twist>},
    {"Fisheye", 100, 55, 60, RunFisheye, {"strength", 0.01}},
    {"Wave/Normal", 200, 1, 15, RunWave<0>},
    {"Wave/Extra", 200, 1, 15, RunWave<1>},
    {"Wave/Inference", 10, 1, 1, RunWave<2>, {"inference"}, {"amount"}},
    {"Rotate", 360, 0, 0, RunRotate, {"angle", 1, 0, "\u00b0"}, {}, true},
    {"Split Light", 10, 1, 1, RunSplitLight, {"passes", 1, 0, "\u00d7"}},
    {"Wings/Deep", 400, 1, 1, RunWings<&TkryPaintFX::WingsDeep>, {"period"}, {"factor"}},
    {"Wings/Down", 400, 1, 1, RunWings<&TkryPaintFX::WingsDown>, {"period"}, {"factor"}},
    {"Wings/Up", 400, 1, 1, RunWings<&TkryPaintFX::WingsUp>, {"period"}, {"factor"}},
    {"Wings/Fold", 400, 1, 1, RunWings<&TkryPaintFX::WingsFold>, {"period"}, {"factor"}},
    {"Wings/Touche", 400, 1, 1, RunWings<&TkryPaintFX::WingsTouche>, {"period"}, {"factor"}},
    {"Wings/Flyer", 400, 1, 1, RunWings<&TkryPaintFX::WingsFlyer>, {"period"}, {"factor"}},
    {"Wings/Flipover", 400, 1, 1, RunWings<&TkryPaintFX::WingsFlipover>, {"period"}, {"factor"}},
    {"Wings/Wavy", 400, 1, 1, RunWings<&TkryPaintFX::WingsWavy>, {"period"}, {"factor"}},
    {"Emboss", 100, 0, 0, RunEmboss, {}},
    {"Colors/Red", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsRed>, {"high"}, {"low"}},
    {"Colors/Green", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsGreen>, {"high"}, {"low"}},
    {"Colors/Blue", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsBlue>, {"high"}, {"low"}},
    {"Colors/XRed", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsXRed>, {"high"}, {"low"}},
    {"Colors/XGreen", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsXGreen>, {"high"}, {"low"}},
    {"Colors/XBlue", 255, 0, 128, RunColorBand<&TkryPaintFX::ColorsXBlue>, {"high"}, {"low"}},
    {"Squeeze/Horizontal", 255, 0, 0, kSqueeze<SqueezeKind::Horizontal>},
    {"Squeeze/Top", 255, 0, 0, kSqueeze<SqueezeKind::Top>},
    {"Squeeze/Bottom", 255, 0, 0, kSqueeze<SqueezeKind::Bottom>},
    {"Squeeze/Diamond", 255, 0, 0, kSqueeze<SqueezeKind::Diamond>},
    {"Squeeze/Waste", 255, 0, 0, kSqueeze<SqueezeKind::Waste>},
    {"Squeeze/Round", 255, 0, 0, kSqueeze<SqueezeKind::Round>},
    {"Squeeze/Double Round", 255, 0, 0, kSqueeze<SqueezeKind::DoubleRound>},
    {"Split/Round", 255, 0, 0, kSplit<SqueezeKind::SplitRound>},
    {"Split/Waste", 255, 0, 0, kSplit<SqueezeKind::SplitWaste>},
    {"Shear", 100, 0, 0, RunShear},
    {"Plasma", 100, 1, 1, RunPlasma, {"scale"}, {"turbulence"}},
    {"MandelBrot", 100, 0, 0, RunFractal<true>, {"left", 0.028, -2.25}, {"top", 0.009, -1.5}},
    {"Julia", 100, 0, 0, RunFractal<false>, {"left", 0.028, -2.25}, {"top", 0.009, -1.5}},
    {"Triangles", 127, 5, 19, RunOnWork<&TkryPaintFX::Triangles>, {"size", 1, 0, " px"}},
    {"Ripple/Tooth", 100, 3, 3, RunOnWork<&TkryPaintFX::RippleTooth>},
    {"Ripple/Triangle", 100, 3, 3, RunOnWork<&TkryPaintFX::RippleTooth>},
    {"Ripple/Random", 100, 3, 3, RunRippleRandom, kAmount, kNotRead, false, kReadsRandomSource},
    {"Texturize/Tile", 100, 3, 3, RunOnWork<&TkryPaintFX::TexturizeTile>},
    {"Texturize/Overlap", 100, 3, 3, RunOnWork<&TkryPaintFX::TexturizeOverlap>},
    {"Map", 100, 1, 1, RunOnWork<&TkryPaintFX::Map>},
    {"Blend", 100, 0, 0, RunBlend, {"mix", 0.01}},
    {"Solarize", 255, 0, 1, RunIntoNewBitmap<&TkryPaintFX::Solarize>, {"threshold"}},
    {"Posterize", 255, 1, 1, RunIntoNewBitmap<&TkryPaintFX::Posterize>, {"levels"}},
}};

int FindEffect(std::string_view numberOrPath) {
    int number = -1;
    const char* end = numberOrPath.data() + numberOrPath.size();
    // The text counts as a number only if from_chars consumes all of it. "12" gives 12, while
    // "12a" stops early and is matched as a path. An empty string fails to parse and falls through
    // to the path loop.
    const auto [stop, problem] = std::from_chars(numberOrPath.data(), end, number);
    // A number that parses but lies outside the table, such as "-1" or "55", gives -1 rather than
    // falling back to a path match.
    if (problem == std::errc() && stop == end) return number >= 0 && number < kEffectCount ? number : -1;
    // The path match is exact and case-sensitive, a linear scan over all the rows.
    for (int i = 0; i < kEffectCount; ++i) {
        if (kEffectCommands[size_t(i)].treePath == numberOrPath) return i;
    }
    return -1;
}

std::string DescribeSlider(const SliderReading& reading, int position) {
    // An unnamed reading marks a slider the effect does not read, so only its raw position is
    // shown.
    if (reading.name.empty()) return std::to_string(position);
    const double value = reading.offset + reading.scale * position;
    // As many decimals as the step between two positions needs.
    const int decimals = reading.scale >= 1 ? 0 : reading.scale >= 0.01 ? 2 : 3;
    char number[32];
    // For "left" (scale 0.028, offset -2.25) at position 10, the value is -1.97 shown with 2
    // decimals. For "top" (scale 0.009) at position 50, it is -1.05 shown as -1.050, since that
    // scale asks for 3 decimals.
    std::snprintf(number, sizeof number, "%.*f", decimals, value);
    return std::string(reading.name) + ' ' + number + std::string(reading.unit);
}

std::string EffectTitle(int number) {
    // at() throws std::out_of_range for a number outside the table, such as the -1 FindEffect
    // returns.
    const std::string_view path = kEffectCommands.at(size_t(number)).treePath;
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return std::string(path);
    const std::string_view group = path.substr(0, slash);
    const std::string_view effect = path.substr(slash + 1);
    // The test is a case-sensitive substring search. "Blur/Gaussian Blur" gives "Gaussian Blur",
    // while "Wave/Extra" gives "Wave Extra" and "Contrast", which has no slash, stays as it is.
    if (effect.find(group) != std::string_view::npos) return std::string(effect);
    return std::string(group) + ' ' + std::string(effect);
}

EffectOutcome RunEffectCommand(int number, Bitmap& work, const EffectSliders& sliders,
                               const EffectContext& context) {
    // This conversion comes first because the routines step through rows in 3-byte pixel triples.
    // The table lookup that follows throws for an out-of-range number after work has already been
    // converted.
    work.SetPixelFormat24();
    return kEffectCommands.at(size_t(number)).run(work, sliders, context);
}

}  // namespace dotsmith
