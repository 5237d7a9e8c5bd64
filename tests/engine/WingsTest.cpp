#include <gtest/gtest.h>

#include <numbers>

#include "EffectsTestPictures.h"
#include "core/Error.h"
#include "effects/PaintFX.h"

namespace dotsmith {
namespace {

using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

const TkryPaintFX fx;

using WingsRoutine = void (TkryPaintFX::*)(const Bitmap&, Bitmap&, double, int) const;

Bitmap Winged(WingsRoutine routine, const Bitmap& source, double factor, int period) {
    Bitmap destination = Uniform(1, 1, kBlack);
    (fx.*routine)(source, destination, factor, period);
    return destination;
}

TEST(Wings, DeepWithPeriodOneShiftsAlongTheDiagonal) {
    // u = v = 0, so X = Y = F: every pixel moves 2 right and 2 down; the
    // first two rows and columns keep the copy of the source.
    const Bitmap picture = Varied(6, 6);
    const Bitmap winged = Winged(&TkryPaintFX::WingsDeep, picture, 2, 1);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool landed = x >= 2 && y >= 2;
            EXPECT_EQ(winged.Pixel(x, y), landed ? picture.Pixel(x - 2, y - 2) : picture.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(Wings, AFactorAsLargeAsThePictureLeavesAnExactCopy) {
    const Bitmap picture = Varied(6, 5);
    EXPECT_TRUE(SamePicture(Winged(&TkryPaintFX::WingsDeep, picture, 6, 1), picture));
}

TEST(Wings, EachRoutineJumpsItsOwnWayWithPeriodOne) {
    // With u = v = 0 each jump is a constant; where (2, 1) of a 4 x 4 picture lands.
    const struct {
        const char* name;
        WingsRoutine routine;
        int x, y;
    } cases[] = {
        {"Deep", &TkryPaintFX::WingsDeep, 3, 2},          // X = Y = F
        {"Down", &TkryPaintFX::WingsDown, 1, 2},          // X = -F, Y = F
        {"Up", &TkryPaintFX::WingsUp, 3, 0},              // X = F, Y = -F
        {"Fold", &TkryPaintFX::WingsFold, 1, 0},          // X = Y = -F
        {"Touche", &TkryPaintFX::WingsTouche, 3, 2},      // as Deep
        {"Flyer", &TkryPaintFX::WingsFlyer, 3, 2},        // X = Y = F
        {"Flipover", &TkryPaintFX::WingsFlipover, 2, 1},  // no jump
        {"Wavy", &TkryPaintFX::WingsWavy, 2, 1},          // no jump
    };
    const Bitmap picture = Varied(4, 4);
    for (const auto& c : cases) {
        EXPECT_EQ(Winged(c.routine, picture, 1, 1).Pixel(c.x, c.y), picture.Pixel(2, 1)) << c.name;
    }
}

TEST(Wings, ToucheVisitsBackwardsSoTheOtherPixelWins) {
    // F = -1: columns 0 and 2 both land on column 1 (|0 - 1| = |2 - 1|), and
    // rows likewise, so four pixels meet at (1, 1).
    const Bitmap picture = Varied(4, 4);
    EXPECT_EQ(Winged(&TkryPaintFX::WingsDeep, picture, -1, 1).Pixel(1, 1), picture.Pixel(2, 2));
    EXPECT_EQ(Winged(&TkryPaintFX::WingsTouche, picture, -1, 1).Pixel(1, 1), picture.Pixel(0, 0));
}

TEST(Wings, FarJumpsAreDroppedAndZeroIsRefused) {
    // Flyer with F = 2 / pi reaches tan(pi / 2) at column 1: that pixel flies off.
    const Bitmap picture = Varied(5, 5);
    const Bitmap flown = Winged(&TkryPaintFX::WingsFlyer, picture, 2 / std::numbers::pi, 400);
    EXPECT_EQ(flown.Width(), 5);
    Bitmap destination;
    EXPECT_THROW(fx.WingsDeep(picture, destination, 0, 5), Error);
    EXPECT_THROW(fx.WingsDeep(picture, destination, 3, 0), Error);
}

}  // namespace
}  // namespace dotsmith
