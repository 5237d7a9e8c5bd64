#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EffectsTestPictures.h"
#include "core/Random.h"
#include "effects/EffectCommands.h"
#include "effects/RowBands.h"

namespace dotsmith {
namespace {

using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

const TkryPaintFX fx;
const SplitLightCurve curve = MakeSplitLightCurve();
const EffectContext context{fx, curve};

// The effects whose preview shows the new bitmap rather than the working one.
bool ShowsNewBitmap(int number) {
    return (number >= 10 && number <= 11) || number == 15 || (number >= 17 && number <= 24) ||
           (number >= 32 && number <= 40) || number >= 52;
}

TEST(EffectCommands, RowsHaveUniquePathsAndPresetsInsideTheirRanges) {
    std::set<std::string_view> paths;
    for (const EffectCommand& command : kEffectCommands) {
        EXPECT_TRUE(paths.insert(command.treePath).second) << command.treePath;
        EXPECT_LE(command.ebarMinimum, command.ebarPosition) << command.treePath;
        EXPECT_LE(command.ebarPosition, command.ebarMaximum) << command.treePath;
    }
}

TEST(EffectCommands, FindByNumberOrTreePath) {
    const std::pair<std::string, int> cases[] = {
        {"0", 0},          {"54", 54},           {"Contrast", 0},       {"Wave/Extra", 13},
        {"Split Light", 16}, {"Squeeze/Round", 37}, {"Split/Round", 39},  {"Colors/XBlue", 31},
        {"Posterize", 54}, {"55", -1},           {"-1", -1},            {"Wave", -1},
        {"contrast", -1},  {"", -1},             {"3x", -1},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(FindEffect(name), number) << name;
}

// Every effect at its preset position on a small picture of odd size, and
// the bitmap its preview shows.
TEST(EffectCommands, EveryEffectRunsAtItsPreset) {
    const Bitmap clipboard = Varied(9, 7);
    const EffectContext withClipboard{fx, curve, &clipboard};
    for (int number = 0; number < kEffectCount; ++number) {
        const EffectCommand& command = kEffectCommands[size_t(number)];
        ASSERT_NE(command.run, nullptr) << number;
        Bitmap work = Varied(9, 7);
        const EffectOutcome outcome =
            RunEffectCommand(number, work, {command.ebarPosition, 10, 4, 3}, withClipboard);
        const bool isNew = ShowsNewBitmap(number);
        EXPECT_EQ(outcome.preview, isNew ? EffectPreview::NewBitmap : EffectPreview::Work) << number;
        EXPECT_FALSE(outcome.extraMovedTo.has_value()) << number;
        if (isNew) {
            EXPECT_EQ(outcome.newBitmap.Width(), 9) << number;
            EXPECT_EQ(outcome.newBitmap.Height(), 7) << number;
        }
    }
}

// Tiny pictures with every slider at the ends of its range: nothing may read
// or write outside the bitmaps (the sanitizers watch).
TEST(EffectCommands, EveryEffectStaysInsideTinyPictures) {
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}};
    for (auto [width, height] : sizes) {
        const Bitmap clipboard = Varied(width, height);
        const EffectContext withClipboard{fx, curve, &clipboard, 99};
        for (int number = 0; number < kEffectCount; ++number) {
            const EffectCommand& command = kEffectCommands[size_t(number)];
            for (int ebar : {command.ebarMinimum, command.ebarPosition, command.ebarMaximum}) {
                for (const EffectSliders sliders :
                     {EffectSliders{ebar, 1, 0, 0}, EffectSliders{ebar, 300, width, height}}) {
                    Bitmap work = Varied(width, height);
                    const EffectOutcome outcome = RunEffectCommand(number, work, sliders, withClipboard);
                    EXPECT_EQ(work.Width(), width) << number;
                    EXPECT_EQ(work.Height(), height) << number;
                    if (outcome.preview == EffectPreview::NewBitmap) {
                        EXPECT_EQ(outcome.newBitmap.Width(), width) << number;
                    }
                }
            }
        }
    }
}

TEST(EffectCommands, SlidersReachTheRoutines) {
    // Colors: extrabar is the band's low end and EBar its high end.
    Bitmap work = Uniform(1, 1, RGB(2, 0, 0));
    RunEffectCommand(FindEffect("Colors/Red"), work, {128, 1, 0, 0}, context);
    EXPECT_EQ(work.Pixel(0, 0), RGB(255, 0, 0));
    work = Uniform(1, 1, RGB(2, 0, 0));
    RunEffectCommand(FindEffect("Colors/Red"), work, {128, 2, 0, 0}, context);
    EXPECT_EQ(work.Pixel(0, 0), kBlack);

    // Split Light: EBar counts the passes through the canvas's curve.
    work = Uniform(1, 1, RGB(128, 128, 128));
    RunEffectCommand(FindEffect("Split Light"), work, {2, 1, 0, 0}, context);
    EXPECT_EQ(work.Pixel(0, 0) & 0xFF, curve[curve[128]]);

    // Contrast at its preset 0 leaves the painting as it is.
    const Bitmap picture = Varied(5, 4);
    work = picture;
    RunEffectCommand(0, work, {0, 1, 0, 0}, context);
    EXPECT_TRUE(SamePicture(work, picture));

    // Solarize writes the new bitmap and leaves work alone.
    work = picture;
    const EffectOutcome solarized = RunEffectCommand(FindEffect("Solarize"), work, {255, 1, 0, 0}, context);
    EXPECT_TRUE(SamePicture(solarized.newBitmap, picture));
    EXPECT_TRUE(SamePicture(work, picture));
}

TEST(EffectCommands, PlasmaRaisesTheSecondSliderToTen) {
    const Bitmap picture = Varied(30, 30);
    Bitmap atOne = picture;
    const EffectOutcome moved = RunEffectCommand(FindEffect("Plasma"), atOne, {5, 1, 0, 0}, context);
    EXPECT_EQ(moved.extraMovedTo, 10);
    Bitmap atTen = picture;
    const EffectOutcome kept = RunEffectCommand(FindEffect("Plasma"), atTen, {5, 10, 0, 0}, context);
    EXPECT_FALSE(kept.extraMovedTo.has_value());
    EXPECT_TRUE(SamePicture(atOne, atTen));
    EXPECT_FALSE(SamePicture(atOne, picture));
}

TEST(EffectCommands, BlendNeedsAClipboardBitmapOfThePaintingsSize) {
    const int blend = FindEffect("Blend");
    const Bitmap picture = Varied(6, 4);
    const Bitmap clipboard = Uniform(6, 4, RGB(9, 8, 7));
    const Bitmap otherSize = Uniform(6, 5, RGB(9, 8, 7));
    Bitmap work = picture;
    EXPECT_EQ(RunEffectCommand(blend, work, {50, 1, 0, 0}, context).preview, EffectPreview::Nothing);
    EXPECT_EQ(RunEffectCommand(blend, work, {50, 1, 0, 0}, {fx, curve, &otherSize}).preview, EffectPreview::Nothing);
    const EffectContext withClipboard{fx, curve, &clipboard};
    EXPECT_TRUE(SamePicture(RunEffectCommand(blend, work, {0, 1, 0, 0}, withClipboard).newBitmap, picture));
    EXPECT_TRUE(SamePicture(RunEffectCommand(blend, work, {100, 1, 0, 0}, withClipboard).newBitmap, clipboard));
}

TEST(EffectCommands, RippleTriangleIsToothAndRandomRepeatsWithASeed) {
    const Bitmap picture = Varied(20, 16);
    Bitmap tooth = picture;
    Bitmap triangle = picture;
    RunEffectCommand(FindEffect("Ripple/Tooth"), tooth, {4, 1, 0, 0}, context);
    RunEffectCommand(FindEffect("Ripple/Triangle"), triangle, {4, 1, 0, 0}, context);
    EXPECT_TRUE(SamePicture(tooth, triangle));

    const EffectContext seeded{fx, curve, nullptr, 5};
    Bitmap first = picture;
    Bitmap second = picture;
    RunEffectCommand(FindEffect("Ripple/Random"), first, {4, 1, 0, 0}, seeded);
    RunEffectCommand(FindEffect("Ripple/Random"), second, {4, 1, 0, 0}, seeded);
    EXPECT_TRUE(SamePicture(first, second));
}

TEST(EffectCommands, DistortionsReadTheirSliders) {
    const Bitmap picture = Varied(10, 10);
    // Rotate turns by EBar degrees about (cx, cy); what it cannot fill stays white.
    Bitmap work = picture;
    const Bitmap turned = RunEffectCommand(FindEffect("Rotate"), work, {180, 1, 4, 4}, context).newBitmap;
    EXPECT_EQ(turned.Pixel(0, 0), picture.Pixel(7, 7));
    EXPECT_EQ(turned.Pixel(9, 9), kWhite);

    // Wings: the second slider is the factor, EBar the period.
    work = picture;
    const Bitmap winged = RunEffectCommand(FindEffect("Wings/Deep"), work, {1, 3, 0, 0}, context).newBitmap;
    EXPECT_EQ(winged.Pixel(5, 5), picture.Pixel(2, 2));

    // Inference waves by the second slider: 4 on 10 rows moves nothing (3 * 4 >= 10).
    work = picture;
    RunEffectCommand(FindEffect("Wave/Inference"), work, {3, 4, 0, 0}, context);
    EXPECT_TRUE(SamePicture(work, picture));

    // Fisheye takes EBar / 100: at 100 the radius is the width, and the centre stays.
    work = picture;
    EXPECT_EQ(RunEffectCommand(FindEffect("Fisheye"), work, {100, 1, 0, 0}, context).newBitmap.Pixel(5, 5),
              picture.Pixel(5, 5));

    // MandelBrot at its defaults: the origin is black, the top-left corner navy.
    work = picture;
    RunEffectCommand(FindEffect("MandelBrot"), work, {0, 1, 0, 0}, context);
    EXPECT_EQ(work.Pixel(7, 5), kBlack);
    EXPECT_EQ(work.Pixel(0, 0), FractalColour(1));
}

// Large enough that the effects split it into bands; the effects that draw
// random numbers start from the same seed each time.
TEST(EffectCommands, ResultsDoNotDependOnTheNumberOfThreads) {
    const Bitmap picture = Varied(600, 500);
    const EffectContext seeded{fx, curve, &picture, 77};
    const auto runWith = [&](int threads, int number) {
        SetEffectThreads(threads);
        SetRandomSeed(3);
        Bitmap work = picture;
        const EffectCommand& command = kEffectCommands[size_t(number)];
        const int ebar = (command.ebarMinimum + command.ebarMaximum) / 2;
        EffectOutcome outcome = RunEffectCommand(number, work, {ebar, 40, 250, 200}, seeded);
        return outcome.preview == EffectPreview::NewBitmap ? std::move(outcome.newBitmap) : work;
    };
    for (int number = 0; number < kEffectCount; ++number) {
        const Bitmap single = runWith(1, number);
        EXPECT_TRUE(SamePicture(runWith(2, number), single)) << kEffectCommands[size_t(number)].treePath;
    }
    SetEffectThreads(0);
}

}  // namespace
}  // namespace dotsmith
