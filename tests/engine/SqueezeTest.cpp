/*
 * Tests the pixel effects of TkryPaintFX: Squeeze and Split, which redraw a source picture into a
 * destination with margins that vary by row, plus the flips and quarter turn. Squeezed and
 * SplitInto pre-fill a destination of the source's size with the kUntouched marker. Any pixel
 * still of that colour afterwards is one the effect did not write. RowUntouched and RowEquals
 * compare whole rows against the marker or the source. The comments inside the tests trace the
 * expected margins for small sizes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "EffectsTestPictures.h"
#include "effects/PaintFX.h"

namespace dotsmith {
namespace {

using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

// Every effect is called through this const instance, so Squeeze, Split, the flips and
// RotateClockwise must all be const members.
const TkryPaintFX fx;
// Filling colour for destinations; the tests read a pixel still of this colour as not written by
// the effect.
constexpr Colour kUntouched = RGB(1, 2, 3);

bool RowUntouched(const Bitmap& b, int y) {
    for (int x = 0; x < b.Width(); ++x) {
        if (b.Pixel(x, y) != kUntouched) return false;
    }
    return true;
}

// Loops over a's width only, so b must be at least as wide.
bool RowEquals(const Bitmap& a, const Bitmap& b, int y) {
    for (int x = 0; x < a.Width(); ++x) {
        if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
    return true;
}

Bitmap Squeezed(const Bitmap& source, SqueezeKind kind, int amount) {
    Bitmap destination = Uniform(source.Width(), source.Height(), kUntouched);
    fx.Squeeze(source, destination, kind, amount);
    return destination;
}

Bitmap SplitInto(const Bitmap& source, SqueezeKind kind, int amount) {
    Bitmap destination = Uniform(source.Width(), source.Height(), kUntouched);
    fx.Split(source, destination, kind, amount);
    return destination;
}

// Amount 0 means no margin, so every row is copied whole.
TEST(Squeeze, HorizontalWithAmountZeroCopiesEveryRow) {
    const Bitmap picture = Varied(8, 5);
    EXPECT_TRUE(SamePicture(Squeezed(picture, SqueezeKind::Horizontal, 0), picture));
}

// With amount 4 on width 8 the margins meet in the middle and no row is drawn, as with any larger
// amount.
TEST(Squeeze, HalfTheWidthOrMoreLeavesTheDestination) {
    const Bitmap even = Varied(8, 3);
    for (int amount : {4, 5, 1000}) {
        const Bitmap squeezed = Squeezed(even, SqueezeKind::Horizontal, amount);
        for (int y = 0; y < 3; ++y) EXPECT_TRUE(RowUntouched(squeezed, y)) << amount;
    }
    // An odd width keeps a one-pixel span in the middle.
    const Bitmap odd = Squeezed(Varied(7, 1), SqueezeKind::Horizontal, 99);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(odd.Pixel(x, 0) == kUntouched, x != 3) << x;
}

TEST(Squeeze, MarginsFollowTheRowForTopAndBottom) {
    // Amount 4 on 8 x 4: top margins round(4 * (3 - y) / 4) = 3, 2, 1, 0;
    // bottom margins round(4 * y / 4) = 0, 1, 2, 3.
    const Bitmap picture = Varied(8, 4);
    const Bitmap top = Squeezed(picture, SqueezeKind::Top, 4);
    const Bitmap bottom = Squeezed(picture, SqueezeKind::Bottom, 4);
    for (int y = 0; y < 4; ++y) {
        const int topMargin = 3 - y;
        const int bottomMargin = y;
        // The pixel just inside the left margin is the marker only where the margin is above zero.
        EXPECT_EQ(top.Pixel(topMargin - 1, y) == kUntouched, topMargin > 0) << y;
        EXPECT_NE(top.Pixel(topMargin, y), kUntouched) << y;
        EXPECT_EQ(bottom.Pixel(7 - bottomMargin + 1, y) == kUntouched, bottomMargin > 0) << y;
        EXPECT_NE(bottom.Pixel(7 - bottomMargin, y), kUntouched) << y;
    }
    // The row whose margin is 0 is copied unchanged: the last row for Top and the first row for
    // Bottom.
    EXPECT_TRUE(RowEquals(top, picture, 3));
    EXPECT_TRUE(RowEquals(bottom, picture, 0));
}

TEST(Squeeze, RoundLeavesTheFirstAndLastRowsEmpty) {
    // Amount 5 on height 7: the top and bottom rows are fully squeezed away.
    const Bitmap round = Squeezed(Varied(10, 7), SqueezeKind::Round, 5);
    EXPECT_TRUE(RowUntouched(round, 0));
    EXPECT_TRUE(RowUntouched(round, 6));
    // The middle row: e = 5, the whole width [0, 10).
    for (int x = 0; x < 10; ++x) EXPECT_NE(round.Pixel(x, 3), kUntouched) << x;

    // Double Round is empty at the top, the middle and the bottom.
    const Bitmap twice = Squeezed(Varied(10, 7), SqueezeKind::DoubleRound, 5);
    for (int y : {0, 3, 6}) EXPECT_TRUE(RowUntouched(twice, y)) << y;
}

TEST(Squeeze, DiamondAndWasteAreWidestWhereTheirCurvesAreZero) {
    const Bitmap picture = Varied(10, 5);
    // Width 10 with amount 3: the middle row keeps its full width, while the top row loses 3
    // pixels on each side and starts at x = 3.
    const Bitmap diamond = Squeezed(picture, SqueezeKind::Diamond, 3);
    EXPECT_TRUE(RowEquals(diamond, picture, 2));
    EXPECT_EQ(diamond.Pixel(2, 0), kUntouched);
    EXPECT_NE(diamond.Pixel(3, 0), kUntouched);
    // Waste is the reverse: full width at the top and bottom rows, and a margin of at least 3 in
    // the middle row.
    const Bitmap waste = Squeezed(picture, SqueezeKind::Waste, 3);
    EXPECT_TRUE(RowEquals(waste, picture, 0));
    EXPECT_TRUE(RowEquals(waste, picture, 4));
    EXPECT_EQ(waste.Pixel(2, 2), kUntouched);
}

TEST(Squeeze, OneRowPictureIsTheMiddleRow) {
    // Round: e = amount at the middle, so the row spans [5 - 2, 5 + 2).
    const Bitmap round = Squeezed(Varied(10, 1), SqueezeKind::Round, 2);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(round.Pixel(x, 0) == kUntouched, x < 3 || x >= 7) << x;
    // Waste: the full margin in the middle.
    const Bitmap waste = Squeezed(Varied(10, 1), SqueezeKind::Waste, 2);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(waste.Pixel(x, 0) == kUntouched, x < 2 || x >= 8) << x;
}

// Amount 0 leaves the two halves together, giving the source unchanged.
TEST(Split, AmountZeroCopiesTheSource) {
    const Bitmap picture = Varied(9, 6);
    EXPECT_TRUE(SamePicture(SplitInto(picture, SqueezeKind::SplitRound, 0), picture));
}

TEST(Split, HalvesGoToTheEdgesAndTheMiddleStays) {
    // Waste with amount 4 on 8 x 3: c = 4 in the first and last rows (the
    // halves drawn at their own size), 0 in the middle row.
    const Bitmap picture = Varied(8, 3);
    const Bitmap split = SplitInto(picture, SqueezeKind::SplitWaste, 4);
    EXPECT_TRUE(RowEquals(split, picture, 0));
    EXPECT_TRUE(RowEquals(split, picture, 2));
    EXPECT_TRUE(RowUntouched(split, 1));
    // Round with amount 2 on the middle row: [0, 2) and [6, 8) only.
    const Bitmap round = SplitInto(picture, SqueezeKind::SplitRound, 2);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(round.Pixel(x, 1) == kUntouched, x >= 2 && x < 6) << x;
}

// Passes if every call returns with the picture's size unchanged, for sizes down to a single pixel
// and amounts at both ends of int. The loop casts the integers 7 to 13 to SqueezeKind and runs
// each value through Squeeze.
TEST(SqueezeAndSplit, AnySizeAndAmountStaysInsideThePicture) {
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {7, 5}};
    const int amounts[] = {INT_MIN, -180, -7, -1, 0, 1, 3, 255, INT_MAX};
    for (auto [width, height] : sizes) {
        for (int amount : amounts) {
            for (int kind = 7; kind <= 13; ++kind) {
                const Bitmap squeezed = Squeezed(Varied(width, height), SqueezeKind(kind), amount);
                EXPECT_EQ(squeezed.Width(), width);
            }
            for (SqueezeKind kind : {SqueezeKind::SplitRound, SqueezeKind::SplitWaste}) {
                EXPECT_EQ(SplitInto(Varied(width, height), kind, amount).Height(), height);
            }
        }
    }
}

// The row is drawn twice as wide: destination x = 0 falls at span position 2, giving source pixel
// 1, and x = 3 at position 5, giving source pixel 2.
TEST(Squeeze, NegativeAmountsStretchPastTheEdges) {
    // Horizontal -2 on 4 pixels draws the row into [-2, 6): only its middle shows.
    const Bitmap picture = Varied(4, 1);
    const Bitmap stretched = Squeezed(picture, SqueezeKind::Horizontal, -2);
    EXPECT_EQ(stretched.Pixel(0, 0), picture.Pixel(1, 0));
    EXPECT_EQ(stretched.Pixel(3, 0), picture.Pixel(2, 0));
}

// Flips work in place on the copy; applying one twice must restore the source. The middle row and
// the middle column stay put.
TEST(FlipsAndTurns, FlipsMirrorAndUndoThemselves) {
    const Bitmap picture = Varied(5, 3);
    Bitmap flipped = picture;
    fx.FlipTopBottom(flipped);
    EXPECT_EQ(flipped.Pixel(1, 0), picture.Pixel(1, 2));
    EXPECT_EQ(flipped.Pixel(1, 1), picture.Pixel(1, 1));
    fx.FlipTopBottom(flipped);
    EXPECT_TRUE(SamePicture(flipped, picture));

    fx.FlipLeftRight(flipped);
    EXPECT_EQ(flipped.Pixel(0, 2), picture.Pixel(4, 2));
    EXPECT_EQ(flipped.Pixel(2, 2), picture.Pixel(2, 2));
    fx.FlipLeftRight(flipped);
    EXPECT_TRUE(SamePicture(flipped, picture));
}

// Turning writes into a second bitmap whose width and height swap: 3 x 2 becomes 2 x 3. Source
// pixel (x, y) lands at (1 - y, x), where 1 is the source height minus one.
TEST(FlipsAndTurns, RotateClockwiseTurnsTheTopRowIntoTheRightColumn) {
    const Bitmap picture = Varied(3, 2);
    Bitmap turned;
    fx.RotateClockwise(picture, turned);
    ASSERT_EQ(turned.Width(), 2);
    ASSERT_EQ(turned.Height(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(turned.Pixel(1 - y, x), picture.Pixel(x, y));
}

TEST(FlipsAndTurns, FourQuarterTurnsReturnThePicture) {
    // Square, thin and odd, non-square sizes.
    for (auto [width, height] : {std::pair{1, 1}, std::pair{1, 5}, std::pair{70, 3}, std::pair{67, 131}}) {
        const Bitmap picture = Varied(width, height);
        Bitmap turned = picture;
        // Source and destination are the same bitmap here, so each turn must cope with writing
        // into the picture it reads.
        for (int i = 0; i < 4; ++i) fx.RotateClockwise(turned, turned);
        EXPECT_TRUE(SamePicture(turned, picture)) << width << "x" << height;
    }
}

}  // namespace
}  // namespace dotsmith
