#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "EffectsTestPictures.h"
#include "adjust/Adjustments.h"
#include "adjust/ToneMaps.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith {
namespace {

using pictures::ByteAt;
using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

const std::string kScene = std::string(DOTSMITH_TEST_DATA) + "/scene-127.ppm";

using Values = std::vector<std::pair<const char*, const char*>>;

AdjustSettings SettingsOf(const char* name, Values values) {
    const Adjustment* adjustment = FindAdjustment(name);
    if (!adjustment) throw Error(std::string("no adjustment ") + name);
    AdjustSettings settings(*adjustment);
    for (const auto& [parameter, value] : values) settings.SetText(parameter, value);
    return settings;
}

Bitmap Adjusted(const Bitmap& picture, const char* name, Values values) {
    Bitmap result;
    ApplyAdjustment(SettingsOf(name, values), picture, result);
    return result;
}

// The scene as ImageMagick's convert leaves it after options.
Bitmap Magick(const std::string& options, const std::string& outputName) {
    const std::string output = std::string(DOTSMITH_TEST_OUTPUT) + "/" + outputName + ".ppm";
    const std::string command = "convert '" + kScene + "' " + options + " -depth 8 'ppm:" + output + "'";
    if (std::system(command.c_str()) != 0) throw Error("convert failed (ImageMagick is a test dependency): " + command);
    return LoadPictureFile(output);
}

int LargestDifference(const Bitmap& a, const Bitmap& b) {
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (size_t i = 0; i < a.RowBytes(); ++i) largest = std::max(largest, std::abs(a.ScanLine(y)[i] - b.ScanLine(y)[i]));
    }
    return largest;
}

struct MagickCase {
    const char* adjustment;
    Values values;
    std::string magickOptions;
    int tolerance = 1;
};

// ImageMagick's -level and +level take their ends in percent of the range.
std::string Percent(int level) { return std::to_string(level * 100.0 / 255) + "%"; }

// The photo through each adjustment and through ImageMagick's operator for
// it: every byte within one level. -modulate's hue counts 100 as no turn and
// 200 as half a turn; the sepia matrix is given to -color-matrix as it is;
// -unsharp's blur, like ours, weighs each tap by the Gaussian's share of a
// pixel's width.
TEST(AdjustTest, MatchesImageMagickWithinOneLevel) {
    const std::vector<MagickCase> cases = {
        {"levels", {{"black", "20"}, {"white", "230"}, {"gamma", "1.5"}},
         "-level " + Percent(20) + "," + Percent(230) + ",1.5"},
        {"levels", {{"gamma", "0.5"}}, "-gamma 0.5"},
        {"levels", {{"gamma", "2.2"}}, "-gamma 2.2"},
        {"levels", {{"out-black", "30"}, {"out-white", "200"}}, "+level " + Percent(30) + "," + Percent(200)},
        {"levels", {{"channel", "red"}, {"black", "40"}}, "-channel R -level " + Percent(40) + ",100% +channel"},
        {"levels", {{"channel", "blue"}, {"gamma", "0.7"}}, "-channel B -gamma 0.7 +channel"},
        {"hsl", {{"hue", "90"}}, "-modulate 100,100,150"},
        {"hsl", {{"hue", "-150"}}, "-modulate 100,100,16.6666667"},
        {"hsl", {{"saturation", "-40"}}, "-modulate 100,60,100"},
        {"hsl", {{"saturation", "60"}, {"hue", "20"}}, "-modulate 100,160,111.111111"},
        {"invert", {}, "-negate"},
        {"greyscale", {}, "-intensity Rec709Luma -colorspace Gray -type TrueColor"},
        {"sepia", {}, "-color-matrix '0.393 0.769 0.189 0.349 0.686 0.168 0.272 0.534 0.131'"},
        {"sharpen", {{"radius", "1"}, {"amount", "0.8"}}, "-unsharp 0x1+0.8+0"},
        {"sharpen", {{"radius", "2"}, {"amount", "1"}}, "-unsharp 0x2+1+0"},
        // Below a radius of 1 ImageMagick weighs the middle tap a little more
        // (0.602 against the Gaussian's 0.595 share of a pixel at 0.6), which
        // an amount of 2 doubles.
        {"sharpen", {{"radius", "0.6"}, {"amount", "2"}}, "-unsharp 0x0.6+2+0", 2},
    };
    const Bitmap scene = LoadPictureFile(kScene);
    int number = 0;
    for (const MagickCase& c : cases) {
        SCOPED_TRACE(std::string(c.adjustment) + " against convert " + c.magickOptions);
        const Bitmap ours = Adjusted(scene, c.adjustment, c.values);
        const Bitmap theirs = Magick(c.magickOptions, "magick-" + std::to_string(number++));
        ASSERT_EQ(theirs.Width(), ours.Width());
        EXPECT_LE(LargestDifference(ours, theirs), c.tolerance);
    }
}

// Lightness has no ImageMagick operator of the same meaning: it moves each
// pixel's HSL lightness l to l + (1 - l) * k for k > 0 and to l * (1 + k)
// below, k the setting in hundredths. A grey shows it alone.
TEST(AdjustTest, LightnessMovesTowardWhiteOrBlack) {
    const Bitmap grey = Uniform(2, 2, RGB(101, 101, 101));
    EXPECT_EQ(ByteAt(Adjusted(grey, "hsl", {{"lightness", "50"}}), 0, 0, 0), 178);  // 101 + 154 / 2
    EXPECT_EQ(ByteAt(Adjusted(grey, "hsl", {{"lightness", "-40"}}), 0, 0, 1), 61);  // 101 * 0.6
    EXPECT_EQ(ByteAt(Adjusted(grey, "hsl", {{"lightness", "100"}}), 0, 0, 2), 255);
}

TEST(AdjustTest, HueTurnsWrapAround) {
    const Bitmap red = Uniform(1, 1, RGB(255, 0, 0));
    EXPECT_EQ(Adjusted(red, "hsl", {{"hue", "-120"}}).Pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(Adjusted(red, "hsl", {{"hue", "120"}}).Pixel(0, 0), RGB(0, 255, 0));
    // A hue just below a whole turn, turned on past it.
    const Bitmap rose = Uniform(1, 1, RGB(255, 0, 43));  // about 350 degrees
    EXPECT_EQ(Adjusted(rose, "hsl", {{"hue", "40"}}).Pixel(0, 0), RGB(255, 127, 0));
    const Bitmap scene = LoadPictureFile(kScene);
    EXPECT_TRUE(SamePicture(Adjusted(scene, "hsl", {{"hue", "180"}}), Adjusted(scene, "hsl", {{"hue", "-180"}})));
    // Colourise reads the hue on a circle too: -90 is 270.
    const Bitmap colourised = Adjusted(scene, "hsl", {{"hue", "-90"}, {"colourise", "on"}});
    const Colour violet = colourised.Pixel(60, 60);
    EXPECT_TRUE(BlueOf(violet) >= RedOf(violet) && RedOf(violet) > GreenOf(violet));
}

// The ends of the levels: black equal to white makes a threshold, the gamma
// limits stay finite, a gamma of 0 or black above white is refused.
TEST(AdjustTest, LevelsAtTheirEnds) {
    const ByteTable threshold = LevelsTable({.black = 128, .white = 128});
    EXPECT_EQ(threshold[128], 0);
    EXPECT_EQ(threshold[129], 255);
    EXPECT_EQ(threshold[0], 0);
    for (double gamma : {0.1, 10.0}) {
        const ByteTable table = LevelsTable({.gamma = gamma});
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[255], 255);
        for (size_t c = 1; c < 256; ++c) EXPECT_GE(table[c], table[c - 1]);
    }
    EXPECT_EQ(LevelsTable({.gamma = 10})[1], 147);   // 255 * (1/255)^0.1
    EXPECT_EQ(LevelsTable({.gamma = 0.1})[254], 245);  // 255 * (254/255)^10
    // Output ends swapped give the negative.
    EXPECT_EQ(LevelsTable({.outBlack = 255, .outWhite = 0}), InvertTable());

    AdjustSettings levels(*FindAdjustment("levels"));
    try {
        levels.SetText("gamma", "0");
        FAIL() << "a gamma of 0 was taken";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "--gamma must lie between 0.1 and 10, not 0");
    }
    EXPECT_THROW(levels.SetText("black", "1.5"), Error);
    EXPECT_THROW(levels.SetText("white", "256"), Error);
    EXPECT_THROW(levels.SetText("channel", "alpha"), Error);
    const Bitmap picture = Varied(4, 4);
    Bitmap result;
    EXPECT_THROW(ApplyAdjustment(SettingsOf("levels", {{"black", "200"}, {"white", "100"}}), picture, result), Error);
}

TEST(AdjustTest, CurvesThroughTheirPoints) {
    ByteTable identity{};
    for (size_t c = 0; c < 256; ++c) identity[c] = uint8_t(c);
    EXPECT_EQ(CurveTable(ParseCurvePoints("0,0:255,255")), identity);
    EXPECT_EQ(CurveTable(ParseCurvePoints("0,0:128,128:255,255")), identity);
    const ByteTable flat = CurveTable(ParseCurvePoints("0,90:255,90"));
    for (uint8_t value : flat) EXPECT_EQ(value, 90);
    // Flat before the first point and after the last; through every point.
    const std::vector<CurvePoint> points = ParseCurvePoints("192,220:64,40:20,20:230,230");
    EXPECT_EQ(WriteCurvePoints(points), "20,20:64,40:192,220:230,230");
    const ByteTable s = CurveTable(points);
    EXPECT_EQ(s[0], 20);
    EXPECT_EQ(s[255], 230);
    for (const CurvePoint& p : points) EXPECT_EQ(s[size_t(p.x)], p.y);
    // Rising points give a curve that never falls, even through a steep step.
    const ByteTable step = CurveTable(ParseCurvePoints("0,0:100,10:110,245:255,255"));
    for (size_t c = 1; c < 256; ++c) EXPECT_GE(step[c], step[c - 1]) << c;
    // A peak stays a peak: no overshoot above it.
    const ByteTable peak = CurveTable(ParseCurvePoints("0,0:128,200:255,0"));
    for (uint8_t value : peak) EXPECT_LE(value, 200);
}

TEST(AdjustTest, CurvePointsThatDoNotReadAreRefused) {
    for (const char* text : {"0,0:256,255", "0,0:255,-1", "0,0", "0,0:0,255", "0,0:x,4", "0,0;255,255", "", "0,0:"}) {
        EXPECT_THROW(ParseCurvePoints(text), Error) << text;
    }
    try {
        ParseCurvePoints("0,0:300,255");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "a curve point is written x,y with both whole numbers from 0 to 255, not \"300,255\"");
    }
}

TEST(AdjustTest, AutoStretchesBetweenClippedEnds) {
    // A flat picture has no ends to stretch between: it stays as it is.
    const Bitmap flat = Uniform(8, 8, RGB(90, 120, 200));
    EXPECT_TRUE(SamePicture(Adjusted(flat, "auto-level", {}), flat));
    EXPECT_EQ(AutoEnds(HistogramsOf(flat).red, 0.1).black, 0);
    // A ramp 50..249 with one stray pixel at each end: the clip ignores them.
    Bitmap ramp(200, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 200; ++x) ramp.SetPixel(x, y, RGB(50 + x, 50 + x, 50 + x));
    ramp.SetPixel(0, 0, RGB(0, 0, 0));
    ramp.SetPixel(1, 0, RGB(255, 255, 255));
    const StretchEnds ends = AutoEnds(HistogramsOf(ramp).red, 0.1);
    EXPECT_EQ(ends.black, 50);
    EXPECT_EQ(ends.white, 249);
    const Bitmap stretched = Adjusted(ramp, "auto-level", {});
    EXPECT_EQ(stretched.Pixel(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(stretched.Pixel(199, 1), RGB(255, 255, 255));
    // Each channel by its own ends: a cast goes.
    Bitmap cast(2, 1);
    cast.SetPixel(0, 0, RGB(100, 0, 20));
    cast.SetPixel(1, 0, RGB(200, 255, 60));
    const Bitmap even = Adjusted(cast, "auto-level", {{"clip", "0"}});
    EXPECT_EQ(even.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(even.Pixel(1, 0), RGB(255, 255, 255));
}

// out = ((in / 255 - 0.5) * tan(pi * (contrast + 100) / 400) + 0.5 + brightness / 100) * 255
TEST(AdjustTest, BrightnessAndContrastFollowTheirLine) {
    EXPECT_EQ(BrightnessContrastTable(0, 0)[77], 77);
    EXPECT_EQ(BrightnessContrastTable(20, 0)[77], 128);       // 77 + 51
    EXPECT_EQ(BrightnessContrastTable(0, 50)[150], 182);      // ((150/255 - .5) * 2.414 + .5) * 255
    EXPECT_EQ(BrightnessContrastTable(0, -100)[3], 128);      // slope 0: 127.5, ties to even
    EXPECT_EQ(BrightnessContrastTable(0, 100)[127], 0);       // a threshold at the middle
    EXPECT_EQ(BrightnessContrastTable(0, 100)[128], 255);
    EXPECT_EQ(BrightnessContrastTable(-100, 0)[255], 0);
}

TEST(AdjustTest, SharpenLeavesSmallDifferencesBelowItsThreshold) {
    const Bitmap scene = LoadPictureFile(kScene);
    EXPECT_TRUE(SamePicture(Adjusted(scene, "sharpen", {{"threshold", "255"}}), scene));
    EXPECT_TRUE(SamePicture(Adjusted(scene, "sharpen", {{"amount", "0"}}), scene));
    const Bitmap flat = Uniform(9, 7, RGB(30, 160, 250));
    EXPECT_TRUE(SamePicture(Adjusted(flat, "sharpen", {{"radius", "5"}, {"amount", "5"}}), flat));
    // A soft step of 6 levels, 1.8 from the blur beside it: a threshold of 4
    // keeps it, 1 sharpens it.
    Bitmap step(12, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) step.SetPixel(x, y, x < 6 ? RGB(100, 100, 100) : RGB(106, 106, 106));
    EXPECT_TRUE(SamePicture(Adjusted(step, "sharpen", {{"threshold", "4"}}), step));
    EXPECT_LT(RedOf(Adjusted(step, "sharpen", {{"threshold", "1"}}).Pixel(5, 1)), 100);
}

// With a mask, 0 keeps the pixel, 255 takes the result and 128 mixes them
// half and half; no mask is a mask of 255 everywhere.
TEST(AdjustTest, MaskBlendsTheResultIn) {
    const Bitmap picture = Varied(16, 8);
    for (const char* name : {"invert", "sharpen"}) {
        SCOPED_TRACE(name);
        const Bitmap whole = Adjusted(picture, name, {});
        std::vector<uint8_t> mask(16 * 8, 255);
        Bitmap result;
        ApplyAdjustment(SettingsOf(name, {}), picture, result, mask.data());
        EXPECT_TRUE(SamePicture(result, whole));
        for (size_t i = 0; i < mask.size(); ++i) mask[i] = i % 16 < 4 ? 0 : 128;
        Bitmap inPlace = picture;
        ApplyAdjustment(SettingsOf(name, {}), inPlace, inPlace, mask.data());
        for (int x : {0, 3, 4, 15}) {
            for (int c = 0; c < 3; ++c) {
                const int before = ByteAt(picture, x, 2, c);
                const int expected = x < 4 ? before : (before * 127 + ByteAt(whole, x, 2, c) * 128 + 127) / 255;
                EXPECT_EQ(ByteAt(inPlace, x, 2, c), expected) << x;
            }
        }
    }
}

}  // namespace
}  // namespace dotsmith
