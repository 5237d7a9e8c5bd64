/*
 * Checks the backdrop formulas, both one at a time through BackdropFormulaAt and as whole pictures
 * drawn by QuickBack into a Bitmap. A hand-worked table gives each formula's value at four sample
 * points, and the tests look formulas up by name and by list position. Whole-picture tests check
 * how each formula's result becomes a stored byte: its low byte plus the channel's offset, with
 * the red slot landing in the first stored byte. Other tests check the reciprocal remainder
 * against plain division and the refusal of a zero factor or an out-of-range formula index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backdrops/BackdropFormulas.h"
#include "core/Error.h"

namespace dotsmith {
namespace {

// Builds parameters that use one formula for all three channels, with zero offsets; the factor
// defaults to 255.
BackdropParameters AllChannels(int formula, uint8_t factor = 255) {
    return BackdropParameters{{formula, formula, formula}, {0, 0, 0}, factor};
}

// Draws a whole backdrop with QuickBack into a fresh picture of the given size and returns it.
Bitmap Backdrop(const BackdropParameters& parameters, int width = 64, int height = 48) {
    Bitmap work(width, height);
    QuickBack(parameters, work);
    return work;
}

// The pixel's bytes as stored: blue, green, red.
std::array<int, 3> Bytes(const Bitmap& b, int x, int y) {
    // Three bytes per pixel, so pixel x starts at byte 3 * x of its row.
    const uint8_t* p = b.ScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// One sample point: where to evaluate, the factor to divide by, and the offsets that some formulas
// multiply by.
struct FormulaPoint {
    int x, y;
    uint8_t factor;
    std::array<uint8_t, 3> offsets;  // R, G, B
};
// Right of the diagonal past F; left of F with x - y negative; left of the
// diagonal past F; far out, where products wrap at 32 bits.
constexpr FormulaPoint kPoints[] = {
    {201, 37, 50, {3, 5, 7}},
    {3, 10, 5, {200, 100, 255}},
    {20, 47, 16, {1, 2, 3}},
    {60000, 4000, 255, {255, 255, 255}},
};

// Expected results for one formula, one value per entry of kPoints, in that order.
struct FormulaCase {
    const char* name;
    std::array<int32_t, 4> values;  // at kPoints, as signed 32-bit values
};

// Worked out by hand from the formulas' definitions.
constexpr FormulaCase kFormulaCases[kBackdropFormulaCount] = {
    {"Prod", {37, 0, 12, 120}},
    {"Sum", {38, 3, 3, 250}},
    {"Sub", {14, -2, -11, 155}},
    {"Xor", {36, 4, 11, 166}},
    {"And", {1, 2, 4, 42}},
    {"OutAnd", {0, 1, 16, 96}},
    {"InAnd", {32, 0, 0, 160}},
    {"OutXor", {251, 6, 4, 60063}},
    {"InXor", {23, 15, 63, 3935}},
    {"OutMod", {1, 3, 4, 75}},
    {"InMod", {37, 0, 15, 175}},
    {"ProdXor", {7487, 27, 956, 240000255}},
    {"SumXor", {220, 8, 83, 64255}},
    {"SubXor", {150, -4, -11, 55871}},
    {"ProdAnd", {0, 4, 0, 0}},
    {"SumAnd", {34, 5, 0, 0}},
    {"SubAnd", {32, 1, 0, 192}},
    {"Inner", {37, 10, 47, 4000}},
    {"Outer", {201, 3, 20, 60000}},
    {"OutRed", {603, 600, 20, 15300000}},
    {"InRed", {111, 2000, 47, 1020000}},
    {"OutGreen", {1005, 300, 40, 15300000}},
    {"InGreen", {185, 1000, 94, 1020000}},
    {"Outblue", {1407, 765, 60, 15300000}},
    {"InBlue", {259, 2550, 141, 1020000}},
    {"InModOut", {37, 0, 7, 4000}},
    {"OutModIn", {1, 3, 20, 0}},
    {"OutModIn2", {6, 3, 20, 3972}},
    {"ModMod", {37, 0, 60, 13125}},
    {"ModModXor", {36, 3, 11, 228}},
    {"Mod3", {1, 0, 4, 75}},
    {"ModModSub", {-36, 3, -11, -100}},
    {"ModModAdd", {38, 3, 19, 250}},
    {"ModModAnd", {1, 0, 4, 11}},
    {"ModModOr", {37, 3, 15, 239}},
    {"Xor3", {222, 12, 43, 58687}},
    {"XOr3Mod", {201, 3, 20, 60000}},
    {"SubXorSum", {74, -12, -90, 8384}},
    {"SubProdSum", {39032, -91, -1809, -710967296}},
    {"ProdProdSum", {1770006, 390, 62980, 1196949504}},
    {"DrawXor", {192, -15, 59, 63998}},
};

TEST(BackdropFormulas, EveryFormulaInListOrderGivesItsWorkedValues) {
    // A formula's number is its position in the list, so the loop index checks name, lookup and
    // values together.
    for (int formula = 0; formula < kBackdropFormulaCount; ++formula) {
        const FormulaCase& expected = kFormulaCases[formula];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(kBackdropFormulas[size_t(formula)].name, expected.name);
        // Looking a name up must give back the same position, so names in the list must be unique.
        EXPECT_EQ(FindBackdropFormula(expected.name), formula);
        for (size_t p = 0; p < std::size(kPoints); ++p) {
            const FormulaPoint& at = kPoints[p];
            // The formula slots stay zero because BackdropFormulaAt takes the formula number
            // separately; only the offsets and factor feed the value.
            const BackdropParameters parameters{{0, 0, 0}, at.offsets, at.factor};
            // Expected values are kept as signed 32-bit numbers, so a wrapped result such as
            // SubProdSum's -710967296 at the far point is compared after FormulaWord converts it.
            EXPECT_EQ(BackdropFormulaAt(formula, parameters, at.x, at.y), FormulaWord(expected.values[p]))
                << "at x=" << at.x << " y=" << at.y;
        }
    }
    // Lookup is case-sensitive: "prod" does not match "Prod".
    EXPECT_EQ(FindBackdropFormula("prod"), -1);
}

// Remainder must match the % operator on edge values such as 0, 0x7fffffff and 0xffffffff, for
// divisors from 1 up to 0xffffffff.
TEST(BackdropFormulas, RemainderByReciprocalMatchesDivision) {
    const std::vector<uint32_t> values = {0, 1, 15, 16, 254, 255, 256, 65535, 1u << 28, 0x7fffffffu, 0x80000000u,
                                          0xfffffffeu, 0xffffffffu};
    const std::vector<uint32_t> divisors = {1, 2, 3, 7, 16, 97, 254, 255, 256, 3001, 65537, 1u << 28, 0xffffffffu};
    for (const uint32_t divisor : divisors) {
        const Remainder remainder(divisor);
        for (const uint32_t value : values) EXPECT_EQ(remainder.Of(value), value % divisor) << value << " mod " << divisor;
        // Every value below 768 is also tried; ASSERT stops at the first mismatch, so one bad
        // divisor does not flood the output.
        for (uint32_t value = 0; value < 3 * 256; ++value) ASSERT_EQ(remainder.Of(value), value % divisor);
    }
}

// Default parameters use factor 255, so the pixel at (16, 16) gives 256 mod 255 = 1 in each byte
// and (15, 17) gives 0.
TEST(BackdropFormulas, InitialParametersMakeProductModFactorInEveryComponent) {
    const Bitmap b = Backdrop(BackdropParameters{}, 40, 40);
    EXPECT_EQ(Bytes(b, 16, 16), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(Bytes(b, 15, 17), (std::array<int, 3>{0, 0, 0}));  // 255 = 15 * 17
    // The first row and the first column come out black, because x or y is zero there and so is
    // the product.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(b.Pixel(i, 0), kBlack);
        EXPECT_EQ(b.Pixel(0, i), kBlack);
    }
}

// Sub gives x - y: at (0, 1) that is -1, stored as 255; at (1, 3) it is -2, stored as 254.
TEST(BackdropFormulas, NegativeRemainderShowsAsItsLowByte) {
    const Bitmap b = Backdrop(AllChannels(FindBackdropFormula("Sub")), 4, 4);
    EXPECT_EQ(Bytes(b, 0, 1), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Bytes(b, 1, 3), (std::array<int, 3>{254, 254, 254}));
}

// Outer in the red slot gives x, and it appears in the byte Pixel reports as blue; at x = 290 only
// the low byte survives, 290 - 256 = 34.
TEST(BackdropFormulas, RedControlsDriveTheFirstByteWhichIsBlue) {
    const int outer = FindBackdropFormula("Outer");
    const int inner = FindBackdropFormula("Inner");
    const Bitmap b = Backdrop(BackdropParameters{{outer, inner, inner}, {0, 0, 0}, 255}, 300, 3);
    EXPECT_EQ(BlueOf(b.Pixel(200, 2)), 200);
    EXPECT_EQ(BlueOf(b.Pixel(290, 2)), 290 - 256);
    EXPECT_EQ(GreenOf(b.Pixel(200, 2)), 2);
    EXPECT_EQ(RedOf(b.Pixel(200, 2)), 2);
}

TEST(BackdropFormulas, EachByteIsItsFormulasLowBytePlusItsOffset) {
    // The channel value indexes both the formula and offset arrays and the byte within the pixel,
    // so one loop checks every byte.
    const BackdropParameters parameters{{25, 2, 39}, {250, 7, 128}, 23};
    const Bitmap b = Backdrop(parameters, 64, 48);
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            for (const BackdropChannel channel : {kRedChannel, kGreenChannel, kBlueChannel}) {
                // The sum wraps in uint8_t, as the stored byte does.
                const uint8_t expected = uint8_t(BackdropFormulaAt(parameters.formulas[channel], parameters, x, y) +
                                                 parameters.offsets[channel]);
                ASSERT_EQ(b.ScanLine(y)[3 * x + channel], expected) << "x=" << x << " y=" << y;
            }
        }
    }
}

// The table shows OutRed is x times the red offset (201 * 3 = 603) and InRed is y times it (37 * 3
// = 111); with a red offset of 0 both are 0, leaving each byte equal to its own offset, 0 and 9.
TEST(BackdropFormulas, OffsetMultipliersGiveTheOffsetAloneWhenZero) {
    const BackdropParameters parameters =
        BackdropParameters{{FindBackdropFormula("OutRed"), FindBackdropFormula("InRed"), 0}, {0, 9, 0}, 255};
    const Bitmap b = Backdrop(parameters);
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            ASSERT_EQ(b.ScanLine(y)[3 * x], 0);
            ASSERT_EQ(b.ScanLine(y)[3 * x + 1], 9);
        }
    }
}

// The worked table gives XOr3Mod the same values as Outer, and the whole pictures must match too
// for each of these factors.
TEST(BackdropFormulas, XOr3ModDrawsWhatOuterDrawsForEveryFactor) {
    for (const uint8_t factor : {uint8_t(1), uint8_t(16), uint8_t(100), uint8_t(255)}) {
        EXPECT_EQ(Backdrop(AllChannels(FindBackdropFormula("XOr3Mod"), factor)).Pixels(),
                  Backdrop(AllChannels(FindBackdropFormula("Outer"), factor)).Pixels());
    }
}

// The formulas whose divisor changes along a picture take shortcuts; plain
// division over a whole picture checks them.
TEST(BackdropFormulas, ChangingDivisorsAgreeWithPlainDivision) {
    // With factor 16, columns below x = 16 divide by the factor and later ones by x; at (201, 37)
    // with factor 50, InModOut gives 37 % 201 = 37, as in the table.
    const uint8_t factor = 16;
    const Bitmap inModOut = Backdrop(AllChannels(FindBackdropFormula("InModOut"), factor), 90, 70);
    const Bitmap outModIn = Backdrop(AllChannels(FindBackdropFormula("OutModIn"), factor), 90, 70);
    const Bitmap outModIn2 = Backdrop(AllChannels(FindBackdropFormula("OutModIn2"), factor), 90, 70);
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 90; ++x) {
            ASSERT_EQ(inModOut.ScanLine(y)[3 * x], uint8_t(y % (x < factor ? factor : x)));
            ASSERT_EQ(outModIn.ScanLine(y)[3 * x], uint8_t(x % (y < factor ? factor : y)));
            // OutModIn2 at (201, 37): 201 % 39 = 6, then 6 % 240 = 6, matching its table entry.
            ASSERT_EQ(outModIn2.ScanLine(y)[3 * x], uint8_t((x % (y + 2)) % (x + y + 2)));
        }
    }
}

// A zero factor must throw only for the formulas flagged dividesByFactor; every other formula must
// still draw.
TEST(BackdropFormulas, FactorZeroRefusesFormulasThatDivideByIt) {
    Bitmap work(8, 8);
    for (int formula = 0; formula < kBackdropFormulaCount; ++formula) {
        SCOPED_TRACE(kBackdropFormulas[size_t(formula)].name);
        const BackdropParameters parameters = AllChannels(formula, 0);
        if (kBackdropFormulas[size_t(formula)].dividesByFactor) {
            EXPECT_THROW(QuickBack(parameters, work), Error);
        } else {
            EXPECT_NO_THROW(QuickBack(parameters, work));
        }
    }
    // DrawXor does not divide by the factor: at (5, 3) with zero offsets its byte is 5 ^ 3 = 6.
    QuickBack(AllChannels(FindBackdropFormula("DrawXor"), 0), work);
    EXPECT_EQ(work.ScanLine(3)[3 * 5], uint8_t(5 ^ 3));
}

// The list holds formulas 0 to 40, so 41 and -1 are both out of range.
TEST(BackdropFormulas, FormulaIndexOutsideTheListIsRefused) {
    Bitmap work(4, 4);
    work.SetModified(false);
    EXPECT_THROW(QuickBack(BackdropParameters{{0, 41, 0}, {0, 0, 0}, 255}, work), Error);
    EXPECT_THROW(QuickBack(BackdropParameters{{-1, 0, 0}, {0, 0, 0}, 255}, work), Error);
    // The bitmap stays unmodified, so the index is checked before any pixel is written.
    EXPECT_FALSE(work.Modified());
}

}  // namespace
}  // namespace dotsmith
