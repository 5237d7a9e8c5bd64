/*
 * Checks the engine's small numeric helpers with fixed inputs: half-to-even rounding, clamping,
 * colour packing, the seeded random generator and its jump-ahead, and conversion between pixels
 * and inches at 96 per inch. The random tests reseed first, because Random reads and advances the
 * state that SetRandomSeed sets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Colour.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "core/Units.h"

namespace dotsmith {
namespace {

TEST(Numbers, RoundingIsTiesToEven) {
    // Only exact halves go to the even neighbour; 2.4999 and 2.5001 show that values off the tie
    // round normally, and negatives mirror positives.
    const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},  {2.5, 2},   {-0.5, 0},
                                            {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (auto [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(Numbers, ClampByteAndClampRange) {
    EXPECT_EQ(ClampByte(-1), 0);
    EXPECT_EQ(ClampByte(256), 255);
    EXPECT_EQ(ClampByte(128), 128);
    EXPECT_EQ(ClampRange(5, 0, 3), 3);
    EXPECT_EQ(ClampRange(-5, 0, 3), 0);
    // The upper bound is tested first: an empty range gives its upper bound.
    EXPECT_EQ(ClampRange(5, 10, 3), 3);
}

TEST(Colours, ChannelsAndSystemColours) {
    const Colour c = RGB(10, 20, 30);
    // Red sits in the lowest byte: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E.
    EXPECT_EQ(c, 0x001E140Au);
    EXPECT_EQ(RedOf(c), 10);
    EXPECT_EQ(GreenOf(c), 20);
    EXPECT_EQ(BlueOf(c), 30);
    EXPECT_EQ(ColorToRGB(SystemColourValue(SystemColour::Window)), kWhite);
    // Here the top byte 0x7F is dropped and the three channel bytes are kept.
    EXPECT_EQ(ColorToRGB(0x7F123456u), 0x00123456u);
}

TEST(Random, StaysInRangeAndRepeatsFromTheSameSeed) {
    SetRandomSeed(42);
    int first[100];
    for (int& v : first) {
        v = Random(7);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
    SetRandomSeed(42);
    for (int v : first) EXPECT_EQ(Random(7), v);
    // A bound of zero or below yields 0 rather than failing.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
}

// Jumping ahead lands where drawing one number at a time does.
TEST(Random, SeedAfterDrawsIsWhereThatManyDrawsLead) {
    for (const uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
        SetRandomSeed(seed);
        for (uint64_t drawn = 0; drawn <= 70000; ++drawn) {
            if (drawn < 70 || drawn % 9973 == 0 || drawn == 65536) {
                // The check comes before the draw, so RandomSeed here is the state after exactly
                // `drawn` draws; every count below 70 is checked, then sparse counts up to 70000.
                ASSERT_EQ(SeedAfterDraws(seed, drawn), RandomSeed()) << seed << " " << drawn;
            }
            Random(1000);
        }
    }
    // The state has a period of 2^32.
    EXPECT_EQ(SeedAfterDraws(12345, uint64_t(1) << 32), 12345u);
    EXPECT_EQ(SeedAfterDraws(12345, (uint64_t(1) << 32) + 5), SeedAfterDraws(12345, 5));
}

}  // namespace
}  // namespace dotsmith

namespace dotsmith {
namespace {

TEST(Units, PixelsAndInchesConvertAt96PerInch) {
    const std::pair<int, const char*> toInches[] = {
        {250, "2.6042"}, {456, "4.75"}, {96, "1"}, {0, "0"}, {3, "0.0312"},  // 312.5 ties to even
        {9, "0.0938"},                                                      // 937.5 ties to even
        {1, "0.0104"},   {-250, "-2.6042"},
    };
    for (auto [pixels, text] : toInches) EXPECT_EQ(PixelsToInchesText(pixels), text) << pixels;
    EXPECT_EQ(PixelsToInchesText(250, ','), "2,6042");
    EXPECT_EQ(InchesToPixels(2.6042), 250);
    EXPECT_EQ(InchesToPixels(4.75), 456);
    EXPECT_EQ(InchesToPixels(0.015625), 2);  // 1.5 ties to even
    EXPECT_EQ(InchesToPixels(0.026041666), 2);
}

TEST(Units, SizesBeyondAnyPictureSaturateInsteadOfWrapping) {
    for (double inches : {1e300, HUGE_VAL, std::nan("")}) EXPECT_EQ(InchesToPixels(inches), int64_t(1) << 62);
    EXPECT_EQ(InchesToPixels(-HUGE_VAL), -(int64_t(1) << 62));
    // INT64_MAX is 96 times 96076792050570581 plus 31, and 31/96 is 0.3229 to four places; the
    // whole part exceeds what a double holds exactly, so the conversion keeps it exact.
    EXPECT_EQ(PixelsToInchesText(INT64_MAX), "96076792050570581.3229");
}

}  // namespace
}  // namespace dotsmith
