/*
 * Checks the three built-in colour maps, each a Bitmap of about 152 by 152, by sampling corners,
 * rows and known spots.
 */
#include <gtest/gtest.h>

#include "colormaps/ColorMaps.h"

namespace dotsmith {
namespace {

// Rows 75 and 76 hold pure hues, with one channel at 255 and one at 0; the bottom row fades to
// near black, every channel at most 8.
TEST(ColorMaps, DefaultFadesFromAlmostWhiteThroughPureHuesToAlmostBlack) {
    const Bitmap map = DefaultColorMap();
    ASSERT_EQ(map.Width(), 152);
    ASSERT_EQ(map.Height(), 152);
    EXPECT_EQ(map.Pixel(0, 0), RGB(255, 248, 249));
    for (int x = 0; x < 152; x += 10) {
        for (int y : {75, 76}) {  // saturated: one channel full, one empty
            const Colour c = map.Pixel(x, y);
            const int hi = std::max({RedOf(c), GreenOf(c), BlueOf(c)});
            const int lo = std::min({RedOf(c), GreenOf(c), BlueOf(c)});
            EXPECT_EQ(hi, 255) << x;
            EXPECT_EQ(lo, 0) << x;
        }
        const Colour bottom = map.Pixel(x, 151);
        EXPECT_LE(std::max({RedOf(bottom), GreenOf(bottom), BlueOf(bottom)}), 8);
    }
    // Left to right: red, magenta, blue, cyan, green, yellow.
    const auto pure = [&](int x) { return map.Pixel(x, 75); };
    EXPECT_EQ(BlueOf(pure(25)), 255);   // magenta side
    EXPECT_EQ(GreenOf(pure(25)), 0);
    EXPECT_EQ(BlueOf(pure(65)), 255);   // blue to cyan
    EXPECT_EQ(GreenOf(pure(100)), 255); // green
    EXPECT_EQ(RedOf(pure(150)), 255);   // back to red
}

// Corner colours are fixed; green runs from 3 to 251 over 151 rows, (251 - 3) / 151 ≈ 1.64 a row,
// so neighbouring rows differ by 2 where rounding falls that way.
TEST(ColorMaps, AmbientBlendsItsFourCorners) {
    const Bitmap map = AmbientColorMap();
    EXPECT_EQ(map.Pixel(0, 0), RGB(252, 3, 3));
    EXPECT_EQ(map.Pixel(151, 0), RGB(4, 3, 251));
    EXPECT_EQ(map.Pixel(0, 151), RGB(252, 251, 3));
    EXPECT_EQ(map.Pixel(151, 151), RGB(4, 251, 251));
    EXPECT_EQ(GreenOf(map.Pixel(70, 1)) - GreenOf(map.Pixel(70, 0)), 2);  // about 1.64 a pixel
}

// One column wider than it is tall; the corners lie outside the wheel and stay black, and the
// centre is near mid grey.
TEST(ColorMaps, CircularIsAWheelOnBlack) {
    const Bitmap map = CircularColorMap();
    ASSERT_EQ(map.Width(), 153);
    ASSERT_EQ(map.Height(), 152);
    for (auto [x, y] : {std::pair{0, 0}, {152, 0}, {0, 151}, {152, 151}}) EXPECT_EQ(map.Pixel(x, y), kBlack);
    const Colour top = map.Pixel(76, 10);
    EXPECT_GT(RedOf(top), 200);
    EXPECT_LT(GreenOf(top), 100);
    const Colour bottom = map.Pixel(76, 141);  // cyan at the bottom
    EXPECT_LT(RedOf(bottom), 100);
    EXPECT_GT(BlueOf(bottom), 200);
    const Colour centre = map.Pixel(76, 76);
    EXPECT_NEAR(RedOf(centre), 128, 6);
    EXPECT_NEAR(BlueOf(centre), 128, 6);
}

}  // namespace
}  // namespace dotsmith
