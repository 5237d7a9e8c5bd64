/*
 * Checks TAirBrush alone, then through a canvas replay. The alone tests cover its held clock and
 * spray interval, the setters that keep size and intensity in range, the pattern blend, the
 * pattern each shape draws and a stamp clipped at the picture's corner. The fixture tests drive
 * the canvas with scripts. In those scripts "wait" moves the held clock, and "set" lines reach the
 * airbrush's properties.
 */
#include <gtest/gtest.h>

#include "canvas/AirBrush.h"
#include "core/Error.h"
#include "support/CanvasFixture.h"

namespace dotsmith {
namespace {

int CountColour(const Bitmap& b, Colour c) {
    int count = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) count += b.Pixel(x, y) == c;
    return count;
}

// With the clock held, a spray is due only when more than the interval of 100 has passed: 100 is
// not enough, 101 is. A due spray restarts the count, and an interval below zero makes one due
// with no time passed.
TEST(AirBrush, SpraysOnlyOnceMoreThanTheIntervalHasPassed) {
    TAirBrush brush;
    brush.HoldClock();
    brush.AdvanceClock(100);
    EXPECT_FALSE(brush.SprayDue());
    brush.AdvanceClock(1);
    EXPECT_TRUE(brush.SprayDue());
    brush.AdvanceClock(100);  // the next one counts from the last spray
    EXPECT_FALSE(brush.SprayDue());
    brush.AdvanceClock(1);
    EXPECT_TRUE(brush.SprayDue());
    brush.SetInterval(-1);
    EXPECT_TRUE(brush.SprayDue());  // no time at all passed
}

TEST(AirBrush, SettersKeepSizeAndIntensityInTheirRanges) {
    TAirBrush brush;
    EXPECT_EQ(brush.Size(), 40);
    EXPECT_EQ(brush.Intensity(), 10);
    EXPECT_EQ(brush.Interval(), 100);
    EXPECT_EQ(brush.Color(), kBlack);
    EXPECT_EQ(brush.Shape(), TAirBrushShape::absRound);
    struct Case {
        int value;
        int kept;
    };
    // Out-of-range values leave the previous one: 9 and 201 keep 40, while the ends 10 and 200 are
    // taken. The pattern is rebuilt to the new width each time.
    for (const Case c : {Case{9, 40}, {201, 40}, {10, 10}, {200, 200}}) {
        brush.SetSize(c.value);
        EXPECT_EQ(brush.Size(), c.kept) << c.value;
        EXPECT_EQ(brush.Pattern().Width(), c.kept) << "rebuilt for " << c.value;
    }
    for (const Case c : {Case{0, 10}, {101, 10}, {1, 1}, {100, 100}}) {
        brush.SetIntensity(c.value);
        EXPECT_EQ(brush.Intensity(), c.kept) << c.value;
    }
}

TEST(AirBrush, BlendMixesByIntensityAndLeavesWhiteOfThePatternOut) {
    Bitmap background;
    background.SetSize(2, 1, RGB(200, 200, 200));
    Bitmap pattern(2, 1);
    pattern.SetPixel(0, 0, kBlack);
    Bitmap output;
    // At intensity 0.1, black over 200 gives 200 + (0 - 200) * 0.1 = 180. At 0.5 each channel is
    // the mean, (200 + 10) / 2 = 105 and so on.
    BlendPattern(background, pattern, 0.1, output);
    EXPECT_EQ(output.Pixel(0, 0), RGB(180, 180, 180));
    EXPECT_EQ(output.Pixel(1, 0), kWhite);
    pattern.SetPixel(0, 0, RGB(10, 20, 30));
    BlendPattern(background, pattern, 1.0, output);
    EXPECT_EQ(output.Pixel(0, 0), RGB(10, 20, 30));
    BlendPattern(background, pattern, 0.5, output);  // 105, 110, 115
    EXPECT_EQ(output.Pixel(0, 0), RGB(105, 110, 115));
}

TEST(AirBrush, SprayShapeIsADiscOfDotsThreeApart) {
    TAirBrush brush;
    brush.SetShape(TAirBrushShape::absSpray);
    const Bitmap& p = brush.Pattern();
    // At the default size of 40, dots sit on columns and rows that are multiples of 3 (18, 21,
    // 39), and only inside the circle: (3,3) and (0,21) fall outside it.
    EXPECT_EQ(p.Pixel(18, 3), kBlack);
    EXPECT_EQ(p.Pixel(3, 3), kWhite);
    EXPECT_EQ(p.Pixel(19, 3), kWhite);
    EXPECT_EQ(p.Pixel(21, 21), kBlack);
    EXPECT_EQ(p.Pixel(39, 21), kBlack);
    EXPECT_EQ(p.Pixel(0, 21), kWhite);  // just outside the circle
}

TEST(AirBrush, ShapesCoverTheirBands) {
    struct Case {
        TAirBrushShape shape;
        Point inside;
        Point outside;
    };
    const Case cases[] = {
        {TAirBrushShape::absRound, {20, 20}, {1, 1}},        {TAirBrushShape::absSquare, {1, 1}, {40, 40}},
        {TAirBrushShape::absLeftSlash, {20, 20}, {35, 5}},   {TAirBrushShape::absRightSlash, {20, 20}, {5, 5}},
        {TAirBrushShape::absHorizontal, {2, 20}, {20, 5}},   {TAirBrushShape::absVertical, {20, 2}, {5, 20}},
    };
    TAirBrush brush;
    for (const Case& c : cases) {
        brush.SetShape(c.shape);
        EXPECT_EQ(brush.Pattern().Pixel(c.inside.x, c.inside.y), kBlack) << int(c.shape);
        EXPECT_NE(brush.Pattern().Pixel(c.outside.x, c.outside.y), kBlack) << int(c.shape);
    }
}

TEST(AirBrush, AStampAtTheCornerCoversItsLowerRightQuarter) {
    Bitmap picture;
    picture.SetSize(60, 60, RGB(200, 200, 200));
    Surface surface(picture);
    TAirBrush brush;
    brush.SetShape(TAirBrushShape::absSquare);
    brush.SetIntensity(100);
    // The 40-wide square is centred on (0,0), so only its 20 x 20 lower-right quarter lands in the
    // picture, 400 pixels at full intensity.
    brush.Spray(surface, 0, 0);
    EXPECT_EQ(CountColour(picture, kBlack), 20 * 20);
    EXPECT_EQ(picture.Pixel(19, 19), kBlack);
    EXPECT_EQ(picture.Pixel(20, 0), RGB(200, 200, 200));

    brush.SetColor(kWhite);  // all white: nothing shows
    brush.Spray(surface, 40, 40);
    EXPECT_EQ(picture.Pixel(40, 40), RGB(200, 200, 200));
}

class AirBrushTool : public testing::CanvasFixture {};

// The script's clock stands still until a wait: only moves after enough of
// it spray, neither the press nor a move too soon.
TEST_F(AirBrushTool, ReplayWaitsDecideWhichMovesSpray) {
    // At size 10, the press at (20,20) sprays nothing, (50,50) sprays after 500, and (100,100)
    // does not, since only 100 more has passed. Then (150,150) sprays at 101, giving two 10 x 10
    // black squares, 200 pixels.
    Replay("set AirBrush.Shape absSquare\nset AirBrush.Intensity 100\nset AirBrush.Size 10\n"
           "set Shape airbrush\nwait 500\ndown left 20 20\nmove 50 50\nwait 100\nmove 100 100\n"
           "wait 1\nmove 150 150\nup left 150 150\n");
    EXPECT_EQ(canvas.Picture().Pixel(20, 20), kWhite);
    EXPECT_EQ(canvas.Picture().Pixel(50, 50), kBlack);
    EXPECT_EQ(canvas.Picture().Pixel(100, 100), kWhite);
    EXPECT_EQ(canvas.Picture().Pixel(150, 150), kBlack);
    EXPECT_EQ(CountColour(canvas.Picture(), kBlack), 2 * 10 * 10);
}

TEST_F(AirBrushTool, IntervalBelowZeroSpraysEveryMoveAtItsIntensity) {
    canvas.SetPicture([] {
        Bitmap grey;
        grey.SetSize(100, 100, RGB(200, 200, 200));
        return grey;
    }());
    Replay("set AirBrush.Interval -1\nset AirBrush.Shape absSquare\nset Shape airbrush\n"
           "down left 10 10\nmove 30 30\nmove 70 70\nup left 70 70\n");
    // The default intensity 10 turns 200 into 180. (5,5) stays grey although a 40 square at the
    // press point (10,10) would cover it, so the press itself does not spray.
    EXPECT_EQ(canvas.Picture().Pixel(30, 30), RGB(180, 180, 180));
    EXPECT_EQ(canvas.Picture().Pixel(70, 70), RGB(180, 180, 180));
    EXPECT_EQ(canvas.Picture().Pixel(5, 5), RGB(200, 200, 200));
}

TEST_F(AirBrushTool, ScriptsNameTheProblemOfABadAirBrushLine) {
    EXPECT_THROW(Replay("set AirBrush.Shape absOval\n"), Error);
    EXPECT_THROW(Replay("wait -1\n"), Error);
    EXPECT_THROW(Replay("set AirBrush.Size big\n"), Error);
    // Size 9 is out of range and leaves 40. The colour 0x0000FF comes out as RGB(255, 0, 0), so
    // its lowest byte is read as red.
    Replay("set AirBrush.Size 9\nset AirBrush.Color 0x0000FF\n");  // ignored, as the component does
    EXPECT_EQ(canvas.AirBrush.Size(), 40);
    EXPECT_EQ(canvas.AirBrush.Color(), RGB(255, 0, 0));
}

}  // namespace
}  // namespace dotsmith
