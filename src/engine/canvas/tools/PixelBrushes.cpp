// Pixel-rule brushes: a rule applied to every pixel of a small disc under
// the pointer, stroke after stroke. The colour brushes ("redbrush",
// "notbluebrush", "halfgreenbrush" ...) work on the painting as it stands;
// the tone brushes ("darkerbrush", "lighterbrush", "graybrush",
// "rollmixbrush", "smoothbrush") on the stroke's working copy in WorkBitmap,
// which takes in the whole stroke.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "canvas/tools/BrushDiscs.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr int kSmallestRuleRadius = 5;
constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;

// A rule for one pixel's bytes, blue, green and red.
using PixelRule = void (*)(uint8_t* bgr);
// A rule for the whole patch, in scan order.
using PatchRule = std::function<void(Bitmap& patch)>;

template <int... Channels>
void ClearChannels(uint8_t* p) {
    ((p[Channels] = 0), ...);
}

template <int Channel>
void NineTenths(uint8_t* p) {
    p[Channel] = uint8_t(p[Channel] * 9 / 10);
}

void Darker(uint8_t* p) {
    for (int c = 0; c < 3; ++c) p[c] = uint8_t(RoundHalfEven(p[c] * 10 / 11.0));
}

void Lighter(uint8_t* p) {
    for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(RoundHalfEven(p[c] * 11 / 10.0), 255));
}

void Gray(uint8_t* p) { p[kBlue] = p[kGreen] = p[kRed] = uint8_t(RoundHalfEven((p[kBlue] + p[kGreen] + p[kRed]) / 3.0)); }

void RollMix(uint8_t* p) {
    const uint8_t blue = p[kBlue];
    p[kBlue] = p[kGreen];
    p[kGreen] = p[kRed];
    p[kRed] = blue;
}

PatchRule EachPixel(PixelRule rule) {
    return [rule](Bitmap& patch) {
        for (int y = 0; y < patch.Height(); ++y) {
            uint8_t* p = patch.RawScanLine(y);
            for (int x = 0; x < patch.Width(); ++x, p += 3) rule(p);
        }
    };
}

// In place, so the pixels above and to the left are already smoothed when a
// pixel is; the patch's outer edge keeps its values.
void Smooth(Bitmap& patch) {
    for (int y = 1; y < patch.Height() - 1; ++y) {
        const uint8_t* above = patch.RawScanLine(y - 1);
        uint8_t* row = patch.RawScanLine(y);
        const uint8_t* below = patch.RawScanLine(y + 1);
        for (size_t i = 3; i + 3 < patch.RowBytes(); ++i) {
            row[i] = uint8_t(RoundHalfEven((row[i - 3] + row[i + 3] + above[i] + below[i]) / 4.0));
        }
    }
}

int RuleRadius(const ToolEvent& e) { return std::max(e.canvas.Canvas().GetPen().width, kSmallestRuleRadius); }

// `DiscBrush`: the rule on the square of side 2r about the centre, shown in its disc.
Rect DiscBrush(Bitmap& target, Point centre, const PatchRule& rule, int r) {
    const Rect square = SquareAbout(centre, r);
    Bitmap patch = CopyArea(target, square);
    rule(patch);
    CompositeDisc(patch, target, square.left, square.top);
    return square;
}

ToolSteps ColourBrush(PixelRule rule) {
    return {.move = [rule = EachPixel(rule)](ToolEvent& e) {
        DiscBrush(e.canvas.Picture(), e.At(), rule, RuleRadius(e));
    }, .pressure = true};
}

// The painting equals the working copy outside the disc, so only the disc's
// square is brought over.
ToolSteps ToneBrush(PatchRule rule) {
    return {.press = CapturePressPicture, .move = [rule](ToolEvent& e) {
        EnsurePressCopy(e.canvas);
        const Rect square = DiscBrush(e.canvas.WorkBitmap, e.At(), rule, RuleRadius(e));
        RestoreArea(e.canvas.WorkBitmap, e.canvas.Picture(), square);
    }, .pressure = true};
}

struct PixelBrush {
    const char* name;
    PixelRule rule;
};

constexpr PixelBrush kColourBrushes[] = {
    {"bluebrush", ClearChannels<kGreen, kRed>},  {"greenbrush", ClearChannels<kBlue, kRed>},
    {"redbrush", ClearChannels<kBlue, kGreen>},  {"notbluebrush", ClearChannels<kBlue>},
    {"notgreenbrush", ClearChannels<kGreen>},    {"notredbrush", ClearChannels<kRed>},
    {"halfbluebrush", NineTenths<kBlue>},        {"halfgreenbrush", NineTenths<kGreen>},
    {"halfredbrush", NineTenths<kRed>},
};

constexpr PixelBrush kToneBrushes[] = {
    {"darkerbrush", Darker}, {"lighterbrush", Lighter}, {"graybrush", Gray}, {"rollmixbrush", RollMix},
};

}  // namespace

void RegisterPixelBrushes(ToolTable& tools) {
    for (const PixelBrush& brush : kColourBrushes) tools.Add(brush.name, ColourBrush(brush.rule));
    for (const PixelBrush& brush : kToneBrushes) tools.Add(brush.name, ToneBrush(EachPixel(brush.rule)));
    tools.Add("smoothbrush", ToneBrush(Smooth));
}

}  // namespace dotsmith
