#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EffectsTestPictures.h"
#include "core/Error.h"
#include "effects/EffectCommands.h"

namespace dotsmith {
namespace {

using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

const TkryPaintFX fx;
const SplitLightCurve curve = MakeSplitLightCurve();
const EffectContext context{fx, curve};

bool Implemented(int number) {
    return (number >= 0 && number <= 9) || number == 16 || (number >= 25 && number <= 40) || number == 53 ||
           number == 54;
}

bool ShowsNewBitmap(int number) { return (number >= 32 && number <= 40) || number == 53 || number == 54; }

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

// Every implemented effect at its preset position on a small picture of odd
// size, and the bitmap its preview shows.
TEST(EffectCommands, ImplementedEffectsRunAtTheirPresets) {
    for (int number = 0; number < kEffectCount; ++number) {
        const EffectCommand& command = kEffectCommands[size_t(number)];
        EXPECT_EQ(command.run != nullptr, Implemented(number)) << number;
        if (!command.run) continue;
        Bitmap work = Varied(9, 7);
        const EffectOutcome outcome =
            RunEffectCommand(number, work, {command.ebarPosition, 1, 4, 3}, context);
        const bool isNew = ShowsNewBitmap(number);
        EXPECT_EQ(outcome.preview, isNew ? EffectPreview::NewBitmap : EffectPreview::Work) << number;
        EXPECT_FALSE(outcome.extraMovedTo.has_value()) << number;
        if (isNew) {
            EXPECT_EQ(outcome.newBitmap.Width(), 9) << number;
            EXPECT_EQ(outcome.newBitmap.Height(), 7) << number;
        }
    }
}

TEST(EffectCommands, NotAvailableYetIsAnError) {
    Bitmap work(3, 3);
    try {
        RunEffectCommand(FindEffect("Wave/Extra"), work, {15, 1, 1, 1}, context);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "The effect \"Wave/Extra\" is not available yet.");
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

}  // namespace
}  // namespace dotsmith
