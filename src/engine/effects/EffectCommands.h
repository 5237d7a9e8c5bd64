#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "surface/Bitmap.h"
#include "effects/PaintFX.h"

namespace dotsmith {

// The positions of the effects window's four sliders when a command runs.
struct EffectSliders {
    int ebar = 0;   // the main slider, EBar
    int extra = 1;  // extrabar
    int cx = 0;     // cxbar
    int cy = 0;     // cybar
};

// What a command works with besides the working bitmap: the canvas's effects
// component and Split Light curve, and the clipboard's bitmap if it holds one.
struct EffectContext {
    const TkryPaintFX& paintFX;
    const SplitLightCurve& splitLightCurve;
    const Bitmap* clipboard = nullptr;
    // Ripple/Random seeds the random source from the clock; a seed given here
    // takes the clock's place, so that a run can be repeated.
    std::optional<uint32_t> randomSeed;
};

// Which bitmap the preview shows once a command has run.
enum class EffectPreview { Work, NewBitmap, Nothing };

struct EffectOutcome {
    EffectPreview preview = EffectPreview::Work;
    Bitmap newBitmap;                 // the result when preview is NewBitmap
    std::optional<int> extraMovedTo;  // set when the command moved extrabar itself
};

// Runs one effect on the working bitmap, which holds a 24-bit copy of the
// whole painting; the command may rewrite it or fill a new bitmap.
using EffectRun = EffectOutcome (*)(Bitmap& work, const EffectSliders& sliders, const EffectContext& context);

// What an effect makes of a slider's position: the value offset + scale *
// position, known as name, in unit. A reading without a name is a slider the
// effect does not read.
struct SliderReading {
    std::string_view name;
    double scale = 1;
    double offset = 0;
    std::string_view unit = {};
};

struct EffectCommand {
    std::string_view treePath;  // the node in the effects tree: "Contrast", "Wave/Extra"
    // The main slider's range and the position it takes when the effect is chosen.
    int ebarMaximum;
    int ebarMinimum;
    int ebarPosition;
    EffectRun run;
    SliderReading ebarReads{"amount"};
    SliderReading extraReads{};
    bool readsPivot = false;  // cxbar and cybar place a centre in the picture
    // Whether run draws from the process-wide random source, so that runs on
    // several threads must take turns and start from a known seed.
    bool readsRandomSource = false;
};

inline constexpr bool kReadsRandomSource = true;
// How the effects that draw random numbers read their sliders.
inline constexpr SliderReading kAmount{"amount"};
inline constexpr SliderReading kNotRead{};

// "angle 90°", "left -1.97", "12" (a slider the effect does not read): a
// slider's position as the effect reads it.
std::string DescribeSlider(const SliderReading& reading, int position);

inline constexpr int kEffectCount = 55;

// Every effect command, indexed by effect number: the effects window, the
// command line and the tests all run effects from this table.
extern const std::array<EffectCommand, kEffectCount> kEffectCommands;

// The number of the effect named by its number ("12") or its tree path
// ("Wave/Extra"), or -1 when there is none.
int FindEffect(std::string_view numberOrPath);

// What a use of effect `number` is called: its tree path read as words
// ("Twist", "Wave Extra"), without the group where the effect's own name
// already says it ("Gaussian Blur").
std::string EffectTitle(int number);

// Runs effect `number` on work as the effects window does after capturing
// the whole picture into work.
EffectOutcome RunEffectCommand(int number, Bitmap& work, const EffectSliders& sliders,
                               const EffectContext& context);

}  // namespace dotsmith
