#include <gtest/gtest.h>

#include <string>

#include "canvas/tools/GradientLines.h"
#include "support/BrushPictures.h"

namespace dotsmith {
namespace {

// Colours as the rules name their bytes: blue, green, red.
constexpr Colour BGR(int b, int g, int r) { return RGB(r, g, b); }

class PixelBrushes : public testing::BrushFixture {
protected:
    Colour At(int x, int y) const { return canvas.Picture().Pixel(x, y); }
};

TEST_F(PixelBrushes, EachRuleOnOnePixel) {
    struct Case {
        const char* tool;
        Colour before;
        Colour after;
        int strokes = 1;
    };
    const Case cases[] = {
        {"bluebrush", BGR(10, 20, 30), BGR(10, 0, 0)},
        {"greenbrush", BGR(10, 20, 30), BGR(0, 20, 0)},
        {"redbrush", BGR(10, 20, 30), BGR(0, 0, 30)},
        {"notbluebrush", BGR(10, 20, 30), BGR(0, 20, 30)},
        {"notgreenbrush", BGR(10, 20, 30), BGR(10, 0, 30)},
        {"notredbrush", BGR(10, 20, 30), BGR(10, 20, 0)},
        {"halfbluebrush", BGR(255, 20, 30), BGR(229, 20, 30)},
        {"halfgreenbrush", BGR(10, 255, 30), BGR(10, 229, 30)},
        {"halfredbrush", BGR(10, 20, 255), BGR(10, 20, 229)},
        {"darkerbrush", kWhite, BGR(232, 232, 232)},
        {"darkerbrush", BGR(11, 5, 16), BGR(10, 5, 15)},  // 4.545 and 14.545
        {"lighterbrush", BGR(240, 0, 0), BGR(255, 0, 0)},
        {"lighterbrush", BGR(5, 15, 25), BGR(6, 16, 28)},  // ties to even: 5.5, 16.5, 27.5
        {"lighterbrush", BGR(250, 250, 250), BGR(250, 250, 250)},  // white is left out
        {"graybrush", BGR(10, 20, 31), BGR(20, 20, 20)},
        {"rollmixbrush", BGR(1, 2, 3), BGR(2, 3, 1)},
        {"rollmixbrush", BGR(1, 2, 3), BGR(3, 1, 2), 2},
        {"smoothbrush", BGR(40, 50, 60), BGR(40, 50, 60)},
    };
    for (const Case& c : cases) {
        UsePlainPicture(40, 30, c.before);
        std::string moves;
        for (int i = 0; i < c.strokes; ++i) moves += "move 20 15\n";
        RunGesture(c.tool, {20, 15}, moves, {20, 15});
        EXPECT_EQ(At(20, 15), c.after) << c.tool;
    }
}

// Pen width 3 gives radius 5: the disc of the 10 x 10 square about the
// pointer, whose last column and row lie outside its ellipse.
TEST_F(PixelBrushes, PenBelowFiveGivesRadiusFive) {
    UsePlainPicture(40, 30, BGR(100, 100, 100));
    Replay("pen width 3\n");
    Stroke("redbrush", {20, 15}, {20, 15});
    EXPECT_TRUE(UnchangedOutside({15, 10, 24, 19}));
    EXPECT_EQ(At(15, 15), BGR(0, 0, 100));
    EXPECT_EQ(At(23, 15), BGR(0, 0, 100));
    EXPECT_EQ(At(15, 10), BGR(100, 100, 100));  // the square's corner is outside the disc
}

// The tone brushes keep the stroke's copy, so a crossing is darkened twice;
// the colour brushes work on the painting, with the same effect.
TEST_F(PixelBrushes, StrokeCrossingItselfDarkensTwice) {
    UsePlainPicture(80, 40, kWhite);
    RunGesture("darkerbrush", {20, 20}, "move 20 20\nmove 50 20\nmove 20 20\n", {20, 20});
    EXPECT_EQ(At(20, 20), BGR(211, 211, 211));
    EXPECT_EQ(At(50, 20), BGR(232, 232, 232));
    EXPECT_EQ(canvas.Picture().Pixels(), canvas.WorkBitmap.Pixels());
}

// The smoothing runs in scan order over the patch: each pixel averages its
// left and upper neighbours as already smoothed.
TEST_F(PixelBrushes, SmoothingRunsInScanOrder) {
    UsePlainPicture(40, 30, kWhite);
    canvas.Picture().SetPixel(20, 15, kBlack);
    pressTime = canvas.Picture();
    Stroke("smoothbrush", {20, 15}, {20, 15});
    const auto grey = [](int v) { return BGR(v, v, v); };
    EXPECT_EQ(At(19, 14), kWhite);
    EXPECT_EQ(At(20, 14), grey(191));  // the black pixel below: 765 / 4 = 191.25
    EXPECT_EQ(At(21, 14), grey(239));  // (191 + 255 * 3) / 4, its left neighbour smoothed
    EXPECT_EQ(At(19, 15), grey(191));  // its right neighbour is still black
    EXPECT_EQ(At(20, 15), grey(223));  // (191 + 255 + 191 + 255) / 4
    EXPECT_EQ(At(21, 15), grey(243));  // (223 + 255 + 239 + 255) / 4
}

TEST_F(PixelBrushes, DiscReachingOffThePaintingIsClipped) {
    UsePlainPicture(12, 10, BGR(10, 20, 30));
    Replay("pen width 8\n");
    Stroke("smoothbrush", {1, 1}, {1, 1});
    Stroke("notredbrush", {11, 9}, {11, 9});
    EXPECT_EQ(At(11, 9), BGR(10, 20, 0));
    EXPECT_EQ(canvas.Width(), 12);
}

// Pen width 1: c1 and c2 are read at X - 1 and X + 1 once; each of the three
// rows runs over X - 1 .. X + 1 from c1 + s to c2 + s (s = 127.5), and the
// pixels at X - 2 and X + 2 are smoothed, each row with the one above already done.
TEST_F(PixelBrushes, GradientOfPenWidthOne) {
    UsePlainPicture(40, 30, kWhite);
    canvas.Picture().SetPixel(19, 10, kBlack);
    Stroke("gradientbrush", {20, 10}, {20, 10});
    const Colour grey128 = BGR(128, 128, 128);
    for (int y = 10; y <= 12; ++y) {
        EXPECT_EQ(At(19, y), grey128) << y;
        EXPECT_EQ(At(20, y), kWhite) << y;
        EXPECT_EQ(At(21, y), kWhite) << y;
        EXPECT_EQ(At(22, y), kWhite) << y;
    }
    EXPECT_EQ(At(18, 10), BGR(223, 223, 223));  // (128 + 255 * 3) >> 2
    EXPECT_EQ(At(18, 11), BGR(215, 215, 215));  // (128 + 255 + 255 + 223) >> 2
    EXPECT_EQ(At(18, 12), BGR(213, 213, 213));
    EXPECT_EQ(At(18, 13), kWhite);
}

// With Alt the colours come from above and below, and the lines run down
// columns X, X - 1 and X - 2.
TEST_F(PixelBrushes, GradientWithAltRunsDownColumns) {
    UsePlainPicture(40, 40, kWhite);
    canvas.Picture().SetPixel(20, 16, kBlack);  // pen width 4: Y - 4
    Replay("pen width 4\n");
    RunGesture("gradientbrush", {20, 20}, "move 20 20 alt\n", {20, 20});
    for (int x = 18; x <= 20; ++x) {
        EXPECT_EQ(At(x, 16), BGR(32, 32, 32)) << x;  // 0 + 255 / 8 = 31.875
        EXPECT_EQ(At(x, 24), kWhite) << x;
    }
    EXPECT_EQ(At(21, 20), kWhite);
    EXPECT_EQ(At(17, 20), kWhite);
}

// A sample a pen width beyond the painting reads the nearest pixel of its
// edge: here the red left column, not a colour that does not exist.
TEST_F(PixelBrushes, GradientSampledBeyondTheEdgeReadsTheEdge) {
    UsePlainPicture(40, 30, kWhite);
    for (int y = 0; y < 30; ++y) canvas.Picture().SetPixel(0, y, RGB(255, 0, 0));
    Replay("pen width 5\n");
    Stroke("gradientbrush", {2, 10}, {2, 10});
    EXPECT_EQ(At(0, 10), RGB(255, 102, 102));  // the fourth step of -3 .. 7: red + 4 * 25.5
}

TEST(GradientLineTest, EndsInEitherOrderAndOffTheBitmap) {
    Bitmap a(30, 5), b(30, 5);
    GradientRow(a, 2, 4, 14, RGB(0, 0, 0), RGB(100, 200, 250));
    GradientRow(b, 2, 14, 4, RGB(0, 0, 0), RGB(100, 200, 250));
    EXPECT_EQ(a.Pixels(), b.Pixels());
    EXPECT_EQ(a.Pixel(4, 2), RGB(10, 20, 25));
    EXPECT_EQ(a.Pixel(14, 2), RGB(110, 220, 255));  // c2 + s, brought into 0..255

    Bitmap c(30, 5);
    GradientRow(c, 5, 0, 29, kBlack, kBlack);  // below the bitmap
    GradientRow(c, 1, -40, 2, kBlack, kBlack);
    GradientColumn(c, 29, -3, 10, kBlack, kBlack);
    EXPECT_EQ(c.Pixel(2, 1), kBlack);
    EXPECT_EQ(c.Pixel(29, 4), kBlack);
    EXPECT_EQ(c.Pixel(3, 1), RGB(191, 191, 191));  // smoothed after the end
}

// The press mixes the pixels a pen width to either side into the pen; the
// stroke then draws like freehand in that colour, which stays after the release.
TEST_F(PixelBrushes, MixBrushBetweenBlackAndWhite) {
    UsePlainPicture(60, 40, kWhite);
    canvas.Picture().SetPixel(17, 20, kBlack);
    Replay("pen width 3\n");
    RunGesture("mixbrush", {20, 20}, "move 40 20\n", {40, 20});
    EXPECT_EQ(canvas.Canvas().GetPen().color, RGB(127, 127, 127));
    EXPECT_EQ(At(30, 20), RGB(127, 127, 127));

    UsePlainPicture(60, 40, kWhite);
    canvas.Picture().SetPixel(20, 21, RGB(100, 0, 0));
    RunGesture("mixbrush", {20, 20}, "", {20, 20});
    EXPECT_EQ(canvas.Canvas().GetPen().color, kWhite);  // without Alt: left and right
    Replay("down left 20 20 alt\nup left 20 20\n");
    EXPECT_EQ(canvas.Canvas().GetPen().color, RGB(177, 127, 127));
}

}  // namespace
}  // namespace dotsmith
