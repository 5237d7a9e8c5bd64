#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "EffectsTestPictures.h"
#include "core/Error.h"
#include "effects/PaintFX.h"
#include "effects/Sampling.h"

namespace dotsmith {
namespace {

using pictures::Greys;
using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

const TkryPaintFX fx;
constexpr Colour kUntouched = RGB(1, 2, 3);
constexpr float kPi = std::numbers::pi_v<float>;

TEST(PolarAngle, QuadrantsAndTheVerticalAxis) {
    const struct {
        float dx, dy, angle;
    } cases[] = {
        {0, 1, kPi / 2}, {0, -1, -kPi / 2}, {0, 0, -kPi / 2},         {1, 1, kPi / 4},
        {1, 0, 0},       {-1, 0, kPi},      {-1, -1, kPi / 4 + kPi}, {-1, 1, -kPi / 4 + kPi},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PolarAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(SampleWrapped, BlendsFourPixelsAndWrapsAtTheEdges) {
    const Bitmap row = Greys<4, 2>({{10, 40, 70, 100}, {20, 50, 80, 110}});
    const struct {
        float fx, fy;
        int grey;
    } cases[] = {
        {2, 0, 70},       // a whole point is its pixel
        {1.5f, 0, 55},    // halfway along the row
        {3.5f, 0, 55},    // past the last column: half of column 3, half of column 0
        {0, 0.5f, 15},    // halfway down
        {0, 1.5f, 15},    // past the last row: half of row 1, half of row 0
        {-0.25f, 0, 32},  // a small negative coordinate weighs columns 0 and 1 by 0.25 and 0.75: 32.5
        {-1.5f, 0, 85},   // -1 wraps to column 2, then halfway to column 3
        {8, 2, 10},       // whole laps around the picture
        {NAN, 1, 10},     // no point at all reads the top-left pixel
    };
    for (const auto& c : cases) {
        uint8_t pixel[3];
        SampleWrapped(row, c.fx, c.fy, pixel);
        EXPECT_EQ(pixel[0], c.grey) << c.fx << "," << c.fy;
    }
}

Bitmap Twisted(const Bitmap& source, int amount) {
    Bitmap destination = Uniform(source.Width(), source.Height(), kUntouched);
    fx.Twist(source, destination, amount);
    return destination;
}

Bitmap Fisheyed(const Bitmap& source, float amount) {
    Bitmap destination = Uniform(source.Width(), source.Height(), kUntouched);
    fx.Fisheye(source, destination, amount);
    return destination;
}

TEST(TwistAndFisheye, WriteEveryPixel) {
    // A uniform picture blends to itself wherever it is sampled, so every
    // pixel of the result shows its colour, none the destination's own.
    for (auto [width, height] : {std::pair{11, 8}, std::pair{64, 17}, std::pair{17, 64}, std::pair{1, 9}}) {
        const Bitmap uniform = Uniform(width, height, RGB(200, 100, 50));
        for (int amount : {1, 10, 50, -3}) {
            EXPECT_TRUE(SamePicture(Twisted(uniform, amount), uniform)) << width << "x" << height << " " << amount;
        }
    }
    const Bitmap uniform = Uniform(11, 8, RGB(200, 100, 50));
    for (float amount : {0.55f, 0.6f, 1.0f, 0.1f, 0.0f}) {
        EXPECT_TRUE(SamePicture(Fisheyed(uniform, amount), uniform)) << amount;
    }
}

TEST(Twist, AVeryLargeAmountTurnsByAQuarter) {
    const Bitmap picture = Varied(9, 9);
    const Bitmap twisted = Twisted(picture, 1000000);
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(twisted.Pixel(4 + d, 4), picture.Pixel(4, 4 + d)) << d;
    EXPECT_EQ(twisted.Pixel(4, 4), picture.Pixel(4, 4));
}

TEST(Twist, AmountZeroIsRefused) {
    Bitmap destination(3, 3);
    EXPECT_THROW(fx.Twist(Varied(3, 3), destination, 0), Error);
}

TEST(Fisheye, KeepsTheCentreAndSamplesItsRimFinitely) {
    const Bitmap picture = Varied(8, 8);
    // R = 0.375 * 8 = 3, so pixel (7, 4) lies exactly on the rim.
    const Bitmap lens = Fisheyed(picture, 0.375f);
    EXPECT_EQ(lens.Pixel(4, 4), picture.Pixel(4, 4));
    EXPECT_EQ(lens.Pixel(7, 4), picture.Pixel(7, 4));
    EXPECT_EQ(Fisheyed(picture, 0.6f).Pixel(4, 4), picture.Pixel(4, 4));
}

Bitmap Rotated(const Bitmap& source, int cx, int cy, double angle) {
    Bitmap destination = Uniform(source.Width(), source.Height(), kUntouched);
    fx.Rotate(source, destination, cx, cy, angle);
    return destination;
}

TEST(Rotate, ZeroQuarterAndHalfTurns) {
    const Bitmap picture = Varied(9, 9);
    EXPECT_TRUE(SamePicture(Rotated(picture, 4, 4, 0), picture));
    EXPECT_TRUE(SamePicture(Rotated(picture, 2, 7, 0), picture));

    // 90 degrees: the pixel d right of the centre shows the one d + 1 above it;
    // in general (x, y) shows (y, 7 - x), and column 8 would read row -1.
    const Bitmap quarter = Rotated(picture, 4, 4, 90);
    for (int d = 0; d < 4; ++d) EXPECT_EQ(quarter.Pixel(4 + d, 4), picture.Pixel(4, 3 - d)) << d;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(quarter.Pixel(x, y), x == 8 ? kUntouched : picture.Pixel(y, 7 - x)) << x << "," << y;
        }
    }

    // 180 degrees: pixel x shows column 2 cx - 1 - x.
    const Bitmap half = Rotated(picture, 4, 4, 180);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(half.Pixel(x, 3), picture.Pixel(7 - x, 4)) << x;
    EXPECT_EQ(half.Pixel(8, 3), kUntouched);
}

TEST(Rotate, LeavesTheOutsideAlone) {
    // About the top-left corner, half a turn puts every source point above and left of the picture.
    EXPECT_TRUE(SamePicture(Rotated(Varied(5, 4), 0, 0, 180), Uniform(5, 4, kUntouched)));
}

TEST(TwistFisheyeRotate, WorkOnSquaresOfAnySize) {
    // The brushes hand them a square cut from the painting; sizes that differ
    // between source and destination, and tiny ones, stay inside both.
    for (int size : {1, 2, 3, 20}) {
        const Bitmap square = Varied(size, size);
        for (int other : {1, size, size + 3}) {
            Bitmap destination(other, other);
            fx.Twist(square, destination, 5);
            fx.Fisheye(square, destination, 0.9f);
            fx.Rotate(square, destination, size / 2, size / 2, 33.5);
            EXPECT_EQ(destination.Width(), other);
        }
    }
    // A destination larger than the source is centred on it.
    const Bitmap small = Varied(4, 4);
    Bitmap large = Uniform(8, 8, kUntouched);
    fx.Rotate(small, large, 2, 2, 0);
    EXPECT_EQ(large.Pixel(2, 2), small.Pixel(0, 0));
    EXPECT_EQ(large.Pixel(5, 5), small.Pixel(3, 3));
    EXPECT_EQ(large.Pixel(1, 1), kUntouched);
}

TEST(Wave, NothingMovesWhenThreeAmountsReachTheHeight) {
    const Bitmap picture = Varied(7, 9);
    for (int style : {0, 1, 2}) {
        Bitmap waved = picture;
        fx.Wave(waved, 3, 2, style);
        EXPECT_TRUE(SamePicture(waved, picture)) << style;
    }
}

TEST(Wave, EachColumnUsesTheOffsetComputedAfterThePreviousOne) {
    // Amount 1 on 6 rows moves rows 1..3 down by 1 plus the column's offset:
    // round(sin(pi/2 * (x - 1))) = 0, 1, 0, -1 for columns 1 to 4, 0 for column 0.
    const Bitmap picture = Varied(5, 6);
    Bitmap waved = picture;
    fx.Wave(waved, 1, 0, 0);
    const int offsets[] = {0, 0, 1, 0, -1};
    for (int x = 0; x < 5; ++x) {
        const int shift = 1 + offsets[x];
        for (int y = 0; y < 6; ++y) {
            const int from = y - shift;
            const bool landed = from >= 1 && from <= 3;
            EXPECT_EQ(waved.Pixel(x, y), picture.Pixel(x, landed ? from : y)) << x << "," << y;
        }
    }
}

TEST(Wave, AmountBelowOneAndUnknownStylesAreRefused) {
    Bitmap picture = Varied(4, 20);
    EXPECT_THROW(fx.Wave(picture, 0, 0, 0), Error);
    EXPECT_THROW(fx.Wave(picture, 2, 0, 3), Error);
}

TEST(Ripple, ToothShiftsColumnsInASawTooth) {
    // Amount 3 on a tall picture: columns move down by 0, 1, 2, 3, 0, 1 rows;
    // rows 0..8 (h - b - 1 = 8) are moved, the others stay where nothing lands.
    const Bitmap picture = Varied(6, 12);
    Bitmap rippled = picture;
    fx.RippleTooth(rippled, 3);
    for (int x = 0; x < 6; ++x) {
        const int shift = x % 4;
        for (int y = 0; y < 12; ++y) {
            const int from = y - shift;
            EXPECT_EQ(rippled.Pixel(x, y), picture.Pixel(x, from >= 0 && from <= 8 ? from : y)) << x << "," << y;
        }
    }
}

TEST(Ripple, RandomRepeatsWithItsSeedAndNeverMovesColumnZero) {
    const Bitmap picture = Varied(30, 20);
    Bitmap first = picture;
    Bitmap second = picture;
    fx.RippleRandom(first, 5, 1234);
    fx.RippleRandom(second, 5, 1234);
    EXPECT_TRUE(SamePicture(first, second));
    EXPECT_FALSE(SamePicture(first, picture));
    for (int y = 0; y < 20; ++y) EXPECT_EQ(first.Pixel(0, y), picture.Pixel(0, y)) << y;
}

TEST(Shear, AmountZeroIsTheIdentity) {
    const Bitmap picture = Varied(7, 5);
    Bitmap sheared = picture;
    ApplyShear(sheared, 0);
    EXPECT_TRUE(SamePicture(sheared, picture));
}

TEST(Shear, RowsMoveRightAndSqueeze) {
    // 4 x 2 at 100: the rows scale by 4 / 6. Row 0 lands at 0, 1, 1, 2 and
    // row 1, moved right by 1, at 1, 1, 2, 3; later columns win, white shows elsewhere.
    const Bitmap picture = Varied(4, 2);
    Bitmap sheared = picture;
    ApplyShear(sheared, 100);
    const Colour expected[2][4] = {
        {picture.Pixel(0, 0), picture.Pixel(2, 0), picture.Pixel(3, 0), kWhite},
        {kWhite, picture.Pixel(1, 1), picture.Pixel(2, 1), picture.Pixel(3, 1)},
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(sheared.Pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(Shear, TargetsPastTheRowAreHeldInIt) {
    // 2 x 10 at 100: the bottom row's pixels would land on columns 2 and 2.
    const Bitmap picture = Varied(2, 10);
    Bitmap sheared = picture;
    ApplyShear(sheared, 100);
    EXPECT_EQ(sheared.Pixel(1, 9), picture.Pixel(1, 9));
    EXPECT_EQ(sheared.Pixel(0, 9), kWhite);
}

}  // namespace
}  // namespace dotsmith
