/*
 * Tests the tone effects of TkryPaintFX and the split-light curve on small pictures from the
 * shared test-picture helpers. Most checks are worked values: a single grey pixel put through one
 * routine, or a tiny grid whose result is traced by hand, including how routines read rows they
 * have already rewritten. Others check behaviour across inputs: noise stays in range and repeats
 * from a seed, every routine keeps the picture's size at extreme amounts, and wide rows give the
 * same bytes as single pixels. Source-to-destination routines are called with a copy of the
 * picture as the source.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "EffectsTestPictures.h"
#include "core/Random.h"
#include "effects/PaintFX.h"

namespace dotsmith {
namespace {

using pictures::ByteAt;
using pictures::Greys;
using pictures::GreyAt;
using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

// One const instance serves every lambda below, and none of them captures anything.
const TkryPaintFX fx;

// A named routine, with the grey level of a 1 x 1 picture before it runs and the level every
// channel must have after.
struct GreyCase {
    std::string name;
    std::function<void(Bitmap&)> apply;
    int before;
    int after;
};

// One grey pixel through a routine, checked against values worked out by hand.
TEST(ToneEffects, GreyValuesMatchHandComputed) {
    // Posterize and Solarize take a source and a destination, and Bitmap(b) passes a copy so the
    // result can be written back into b; Solarize 100 on 200 gives 255 - 200 = 55.
    const std::vector<GreyCase> cases = {
        {"Contrast 100 on 0", [](Bitmap& b) { fx.Contrast(b, 100); }, 0, 0},
        {"Contrast 100 on 200", [](Bitmap& b) { fx.Contrast(b, 100); }, 200, 228},
        {"Contrast 0", [](Bitmap& b) { fx.Contrast(b, 0); }, 77, 77},
        {"Contrast -100 pulls towards 127", [](Bitmap& b) { fx.Contrast(b, -100); }, 0, 49},
        {"Brightness 0", [](Bitmap& b) { fx.Brightness(b, 0); }, 77, 77},
        {"Brightness 100 on 0", [](Bitmap& b) { fx.Brightness(b, 100); }, 0, 100},
        {"Brightness -100 on 100", [](Bitmap& b) { fx.Brightness(b, -100); }, 100, 40},
        {"Brightness -100 keeps white", [](Bitmap& b) { fx.Brightness(b, -100); }, 255, 255},
        {"Posterize 2 holds 256 at 255", [](Bitmap& b) { fx.Posterize(Bitmap(b), b, 2); }, 255, 255},
        {"Posterize 2 rounds 1.5 up to even", [](Bitmap& b) { fx.Posterize(Bitmap(b), b, 2); }, 3, 4},
        {"Posterize 2 rounds 2.5 down to even", [](Bitmap& b) { fx.Posterize(Bitmap(b), b, 2); }, 5, 4},
        {"Posterize 0 keeps the value", [](Bitmap& b) { fx.Posterize(Bitmap(b), b, 0); }, 5, 5},
        {"Solarize 255 copies", [](Bitmap& b) { fx.Solarize(Bitmap(b), b, 255); }, 255, 255},
        {"Solarize inverts above the threshold", [](Bitmap& b) { fx.Solarize(Bitmap(b), b, 100); }, 200, 55},
        {"Solarize keeps the threshold itself", [](Bitmap& b) { fx.Solarize(Bitmap(b), b, 100); }, 100, 100},
        {"Smooth changes nothing", [](Bitmap& b) { fx.Smooth(b, 20); }, 33, 33},
        {"ColorNoise 1 adds nothing", [](Bitmap& b) { fx.ColorNoise(b, 1); }, 33, 33},
        {"MonoNoise 0 adds nothing", [](Bitmap& b) { fx.MonoNoise(b, 0); }, 33, 33},
    };
    // The input is grey, so all three channel bytes are checked against the same value.
    for (const GreyCase& c : cases) {
        Bitmap b = Uniform(1, 1, RGB(c.before, c.before, c.before));
        c.apply(b);
        for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(ByteAt(b, 0, 0, channel), c.after) << c.name;
    }
}

TEST(ToneEffects, SaturationMovesChannelsAboutTheGreyMean) {
    struct Case {
        int amount;
        int blue, green, red;
    };
    // Blue 10, green 20, red 250: the mean is 93.
    const Case cases[] = {{0, 93, 93, 93}, {255, 10, 20, 250}, {-100, 125, 121, 32}, {128, 52, 57, 171}};
    for (const Case& c : cases) {
        // ByteAt channel 0 is blue and 2 is red, so RGB(250, 20, 10) has blue 10 and red 250; the
        // second of two pixels is read, so the routine covers more than one pixel.
        Bitmap b = Uniform(2, 1, RGB(250, 20, 10));
        fx.Saturation(b, c.amount);
        EXPECT_EQ(ByteAt(b, 1, 0, 0), c.blue) << c.amount;
        EXPECT_EQ(ByteAt(b, 1, 0, 1), c.green) << c.amount;
        EXPECT_EQ(ByteAt(b, 1, 0, 2), c.red) << c.amount;
    }
}

TEST(ToneEffects, ColorsBandSetsOneChannelAndClearsOrKeepsTheOthers) {
    // Red values along the row; green 7 and blue 9 everywhere.
    const int reds[] = {0, 1, 2, 127, 128, 200};
    // Only reds strictly between the bounds 1 and 128 count as in the band: 2 and 127 become 255,
    // while 1 and 128 become 0 like the reds outside.
    const int inBand[] = {0, 0, 255, 255, 0, 0};
    Bitmap picture(6, 1);
    for (int x = 0; x < 6; ++x) picture.SetPixel(x, 0, RGB(reds[x], 7, 9));

    Bitmap cleared = picture;
    // ColorsRed also sets green and blue to 0, while ColorsXRed leaves them at 7 and 9.
    fx.ColorsRed(cleared, 1, 128);
    Bitmap kept = picture;
    fx.ColorsXRed(kept, 1, 128);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(cleared.Pixel(x, 0), RGB(inBand[x], 0, 0)) << x;
        EXPECT_EQ(kept.Pixel(x, 0), RGB(inBand[x], 7, 9)) << x;
    }

    Bitmap blue = Uniform(1, 1, RGB(1, 2, 3));
    // Blue 3 lies strictly between 2 and 4 and becomes 255; below, green 2 equals the lower bound,
    // so ColorsGreen sets it to 0 and clears the other channels.
    fx.ColorsXBlue(blue, 2, 4);
    EXPECT_EQ(blue.Pixel(0, 0), RGB(1, 2, 255));
    Bitmap green = Uniform(1, 1, RGB(1, 2, 3));
    fx.ColorsGreen(green, 2, 4);
    EXPECT_EQ(green.Pixel(0, 0), RGB(0, 0, 0));
}

TEST(ToneEffects, EmbossLeavesLastRowAndLastThreeColumns) {
    Bitmap b = Uniform(6, 4, RGB(100, 100, 100));
    fx.Emboss(b);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Only pixels with a row below and three columns to their right are rewritten; on flat
            // grey they become 127, and all the others keep 100.
            const bool relieved = y < 3 && x < 3;
            EXPECT_EQ(GreyAt(b, x, y), relieved ? 127 : 100) << x << "," << y;
        }
    }
}

TEST(ToneEffects, EmbossReadsTheUnchangedRowBelow) {
    const int values[2][4] = {{10, 10, 10, 10}, {0, 0, 0, 50}};
    Bitmap b = Greys(values);
    fx.Emboss(b);
    // The expected (255 - 50 + 10) >> 1 = 107 uses the 50 three columns right in the row below,
    // read before that row is changed.
    EXPECT_EQ(GreyAt(b, 0, 0), (255 - 50 + 10) >> 1);
}

TEST(ToneEffects, MosaicCutsEdgeBlocksShort) {
    const int values[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Each 2 x 2 block takes its top-left value, and the last column and row form blocks of one
    // pixel that keep 3, 7 and 9.
    const int expected[3][3] = {{1, 1, 3}, {1, 1, 3}, {7, 7, 9}};
    Bitmap b = Greys(values);
    fx.Mosaic(b, 2);
    EXPECT_TRUE(SamePicture(b, Greys(expected)));
}

TEST(ToneEffects, SplitBlurReadsRowsAsTheyStand) {
    // One column: row 1 reads row 0 already blurred; row 2's lower row is
    // h - y = row 1, also blurred; the right column w - x = 1 is held at 0.
    const int values[3][1] = {{0}, {100}, {200}};
    const int expected[3][1] = {{50}, {125}, {125}};
    Bitmap b = Greys(values);
    fx.SplitBlur(b, 1);
    EXPECT_TRUE(SamePicture(b, Greys(expected)));
}

TEST(ToneEffects, SplitBlurMiddleAndEdgesAgreeWithTheFourTaps) {
    // A row far from the top and bottom: every pixel is the mean of the
    // pixels 2 left and right in the rows 2 above and below.
    Bitmap b = Varied(9, 5);
    const Bitmap before = b;
    fx.SplitBlur(b, 2);
    const int y = 2;
    for (int x = 0; x < 9; ++x) {
        // A left tap outside the picture falls back to x itself, and a right tap outside mirrors
        // to 9 - x: x = 8 reads column 1.
        const int left = x - 2 >= 0 ? x - 2 : x;
        const int right = x + 2 < 9 ? x + 2 : 9 - x;
        for (int c = 0; c < 3; ++c) {
            // Row 0 is read from b, already blurred by the time row 2 is done, while row 4 is read
            // from before because row 2 changes before it.
            const int sum = ByteAt(b, left, 0, c) + ByteAt(before, left, 4, c) + ByteAt(b, right, 0, c) +
                            ByteAt(before, right, 4, c);
            EXPECT_EQ(ByteAt(b, x, y, c), sum >> 2) << x << "," << c;
        }
    }
}

TEST(ToneEffects, GaussianBlurPassesTwoBlursThreeTimes) {
    Bitmap blurred = Varied(11, 7);
    Bitmap expected = blurred;
    fx.GaussianBlur(blurred, 2);
    // GaussianBlur with amount 2 must equal three split blurs of 3; the mapping is checked for
    // this amount only.
    for (int i = 0; i < 3; ++i) fx.SplitBlur(expected, 3);
    EXPECT_TRUE(SamePicture(blurred, expected));
}

TEST(ToneEffects, SeamlessFadesTheTopRowsAndTheRightColumns) {
    const int values[4][4] = {{0, 1, 2, 3}, {10, 11, 12, 13}, {21, 22, 23, 24}, {30, 31, 32, 33}};
    // Row 0 takes the last row; row 1 fades halfway to row 2 (ties to even);
    // then each row's last pixel takes its first and pixel 2 fades halfway.
    const int expected[4][4] = {{30, 31, 31, 30}, {26, 26, 27, 26}, {21, 22, 22, 21}, {30, 31, 31, 30}};
    Bitmap b = Greys(values);
    fx.Seamless(b, 2);
    EXPECT_TRUE(SamePicture(b, Greys(expected)));
}

TEST(ToneEffects, NoiseStaysWithinItsRangeAndRepeatsFromTheSameSeed) {
    const Bitmap grey = Uniform(16, 16, RGB(100, 100, 100));
    Bitmap first = grey;
    SetRandomSeed(7);
    fx.ColorNoise(first, 10);
    Bitmap second = grey;
    SetRandomSeed(7);
    fx.ColorNoise(second, 10);
    EXPECT_TRUE(SamePicture(first, second));
    EXPECT_FALSE(SamePicture(first, grey));
    // Amount 10 keeps every byte of a grey 100 within 95 to 104, offsets from -5 to +4.
    for (uint8_t v : first.Pixels()) {
        EXPECT_GE(v, 95);
        EXPECT_LE(v, 104);
    }

    Bitmap mono = grey;
    // No seed is set, so only the equal channels of each mono-noised pixel are checked, not the
    // values.
    fx.MonoNoise(mono, 50);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(ByteAt(mono, x, y, 0), ByteAt(mono, x, y, 1));
            EXPECT_EQ(ByteAt(mono, x, y, 1), ByteAt(mono, x, y, 2));
        }
}

TEST(ToneEffects, KeepOnlyAndRemoveColorBlackenAndKeyOnBlack) {
    Bitmap keep(3, 1);
    keep.SetPixel(0, 0, RGB(10, 20, 30));
    keep.SetPixel(1, 0, RGB(10, 20, 31));
    Bitmap remove = keep;

    fx.KeepOnlyColor(keep, RGB(10, 20, 30));
    EXPECT_EQ(keep.Pixel(0, 0), RGB(10, 20, 30));
    // KeepOnlyColor blackens every other pixel and keys the picture on black; RemoveColor below
    // blackens only the exact match, so the colour one blue step away survives.
    EXPECT_EQ(keep.Pixel(1, 0), kBlack);
    EXPECT_EQ(keep.Pixel(2, 0), kBlack);
    EXPECT_TRUE(keep.Transparent());
    EXPECT_EQ(keep.TransparentColor(), kBlack);

    fx.RemoveColor(remove, RGB(10, 20, 30));
    EXPECT_EQ(remove.Pixel(0, 0), kBlack);
    EXPECT_EQ(remove.Pixel(1, 0), RGB(10, 20, 31));
    EXPECT_EQ(remove.Pixel(2, 0), kWhite);
    EXPECT_TRUE(remove.Transparent());
}

TEST(SplitLight, CurveLiftsMidTonesAndRepeatsCountTimes) {
    const SplitLightCurve curve = MakeSplitLightCurve();
    EXPECT_EQ(curve[0], 0);
    EXPECT_EQ(curve[128], 181);
    EXPECT_EQ(curve[255], 255);
    // The curve never darkens a level, and both ends, 0 and 255, stay fixed.
    for (int i = 0; i < 256; ++i) EXPECT_GE(curve[size_t(i)], i);

    const int counts[] = {-1, 0, 1, 2, 10};
    for (int count : counts) {
        Bitmap b = Uniform(2, 2, RGB(128, 128, 128));
        ApplySplitLight(b, count, curve);
        int expected = 128;
        // Counts of 0 or below leave the grey at 128, count 1 gives 181, and count 2 gives
        // curve[181].
        for (int i = 0; i < count; ++i) expected = curve[size_t(expected)];
        EXPECT_EQ(GreyAt(b, 1, 1), expected) << count;
    }
}

// Every routine, at the sizes and amounts that reach past edges, stays inside
// the picture (the sanitizers report any read or write outside it).
TEST(ToneEffects, AnySizeAndAmountStaysInsideThePicture) {
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 3}, {5, 5}, {9, 4}};
    // The amounts run from INT_MIN to INT_MAX and include small values on both sides of zero and
    // either side of 255.
    const int amounts[] = {INT_MIN, -300, -3, -1, 0, 1, 2, 3, 4, 6, 255, 300, INT_MAX};
    const std::vector<std::function<void(Bitmap&, int)>> routines = {
        [](Bitmap& b, int a) { fx.Contrast(b, a); },
        [](Bitmap& b, int a) { fx.Saturation(b, a); },
        [](Bitmap& b, int a) { fx.Brightness(b, a); },
        [](Bitmap& b, int a) { fx.ColorNoise(b, a); },
        [](Bitmap& b, int a) { fx.MonoNoise(b, a); },
        [](Bitmap& b, int a) { fx.SplitBlur(b, a); },
        [](Bitmap& b, int a) { fx.GaussianBlur(b, a == INT_MAX ? 2 : a); },
        [](Bitmap& b, int a) { fx.Seamless(b, a); },
        [](Bitmap& b, int a) { fx.Mosaic(b, a); },
        [](Bitmap& b, int) { fx.Emboss(b); },
        [](Bitmap& b, int a) { fx.ColorsRed(b, a, 128); },
        [](Bitmap& b, int a) { fx.ColorsXGreen(b, 1, a); },
        [](Bitmap& b, int a) { fx.Solarize(Bitmap(b), b, a); },
        [](Bitmap& b, int a) { fx.Posterize(Bitmap(b), b, a); },
        [](Bitmap& b, int a) { ApplySplitLight(b, a, MakeSplitLightCurve()); },
    };
    for (auto [width, height] : sizes) {
        for (int amount : amounts) {
            for (const auto& routine : routines) {
                Bitmap b = Varied(width, height);
                routine(b, amount);
                // Only the size is checked; the pixel values are left to the tests above.
                EXPECT_EQ(b.Width(), width);
                EXPECT_EQ(b.Height(), height);
            }
        }
    }
}

// Wide rows go through the processor's vector paths, single pixels through
// the plain loops: both must give the same bytes.
TEST(ToneEffects, WideRowsMatchPixelByPixel) {
    // The amounts reach past the byte range on both sides, with values at and just beyond 255, 256
    // and 65280.
    const int amounts[] = {INT_MIN, -65281, -300, -256, -255, -100, -1, 0, 1, 2, 64, 127, 128, 255, 256, 65280, INT_MAX};
    const std::vector<std::pair<std::string, std::function<void(Bitmap&, int)>>> routines = {
        {"Contrast", [](Bitmap& b, int a) { fx.Contrast(b, a); }},
        {"Saturation", [](Bitmap& b, int a) { fx.Saturation(b, a); }},
        {"Brightness", [](Bitmap& b, int a) { fx.Brightness(b, a); }},
        {"ColorsBlue", [](Bitmap& b, int a) { fx.ColorsBlue(b, a / 3, a); }},
        {"ColorsXGreen", [](Bitmap& b, int a) { fx.ColorsXGreen(b, 20, a); }},
        {"Solarize", [](Bitmap& b, int a) { fx.Solarize(Bitmap(b), b, a); }},
        {"Posterize", [](Bitmap& b, int a) { fx.Posterize(Bitmap(b), b, a); }},
    };
    // 150 pixels: two blocks of 64 and a tail of 22, every byte value in every channel.
    const Bitmap picture = Varied(150, 5);
    for (const auto& [name, routine] : routines) {
        for (int amount : amounts) {
            Bitmap wide = picture;
            routine(wide, amount);
            for (int y = 0; y < picture.Height(); ++y) {
                for (int x = 0; x < picture.Width(); ++x) {
                    // Each pixel is processed alone in a 1 x 1 picture with the same amount, and
                    // an ASSERT stops at the first mismatch instead of reporting thousands.
                    Bitmap single = Uniform(1, 1, picture.Pixel(x, y));
                    routine(single, amount);
                    ASSERT_EQ(wide.Pixel(x, y), single.Pixel(0, 0)) << name << " " << amount << " at " << x;
                }
            }
        }
    }
}

TEST(ToneEffects, SourceToDestinationGivesTheDestinationTheSourceSize) {
    const Bitmap source = Varied(5, 3);
    Bitmap destination(2, 2);
    // The 2 x 2 destination takes the source's 5 x 3 size, and Posterize 1 leaves every pixel as
    // it was.
    fx.Posterize(source, destination, 1);
    EXPECT_TRUE(SamePicture(destination, source));
    Bitmap inverted(9, 9);
    fx.Solarize(source, inverted, -1);
    // Solarize -1 inverts every pixel, so each colour is the source's colour with all three
    // channel bytes flipped by XOR with 0xFFFFFF.
    EXPECT_EQ(inverted.Pixel(4, 2), source.Pixel(4, 2) ^ 0xFFFFFFu);
}

}  // namespace
}  // namespace dotsmith
