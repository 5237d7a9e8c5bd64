#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "canvas/tools/BrushDiscs.h"
#include "effects/Resample.h"
#include "support/BrushPictures.h"

namespace dotsmith {
namespace {

class LensBrushes : public testing::BrushFixture {
protected:
    // The press-time picture with `shown` drawn in the disc of square.
    Bitmap WithDisc(const Rect& square, Bitmap shown) const {
        Bitmap expected = pressTime;
        CompositeDisc(shown, expected, square.left, square.top);
        return expected;
    }
};

TEST(DragTest, QuantitiesOfTheDrag) {
    struct Case {
        Drag drag;
        int radius;
        double degrees;
    };
    const Case cases[] = {
        {{0, 0}, 10, 0},      // the smallest radius; dx 0 counts as 0.01 for the angle
        {{3, 4}, 10, 53.13},  // 5 is raised to 10
        {{30, 40}, 50, 53.13},
        {{-20, 0}, 20, 180},
        {{0, 30}, 30, 89.98},  // straight down leans right by the 0.01
        {{0, -30}, 30, -89.98},
        {{7, 7}, 10, 45},      // 9.899 rounds to 10
        {{-45, -45}, 64, -135},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.drag.Radius(), c.radius) << c.drag.dx << "," << c.drag.dy;
        EXPECT_NEAR(c.drag.Degrees(), c.degrees, 0.01) << c.drag.dx << "," << c.drag.dy;
    }
    EXPECT_EQ(TravellingRadius(4), 50);
    EXPECT_EQ(TravellingRadius(5), 5);
}

// A move at the press point: radius 10, angle 0, so the twist is 1, the
// fisheye 0.55, the brightness 0 and the stretch strip 5 pixels to either side.
TEST_F(LensBrushes, ZeroDragUsesTheSmallestRadiusAndAmounts) {
    struct Case {
        const char* tool;
        std::function<Bitmap(const Bitmap& square)> shown;
    };
    const TkryPaintFX fx;
    const auto blank = [](const Bitmap& square) { return Bitmap(square.Width(), square.Height()); };
    const Case cases[] = {
        {"twistbrush", [&](const Bitmap& s) { Bitmap d = blank(s); fx.Twist(s, d, 1); return d; }},
        {"fisheyefixbrush", [&](const Bitmap& s) { Bitmap d = blank(s); fx.Fisheye(s, d, 0.55f); return d; }},
        {"brightnessbrush", [&](const Bitmap&) { return Bitmap(20, 20); }},  // amount 0 leaves everything
        {"mbHorOval", [&](const Bitmap& s) {
             Bitmap d = blank(s);
             Resample(CopyArea(s, {5, 0, 15, 20}), d, MitchellKernel, 2.0f);
             return d;
         }},
    };
    const Point press{40, 30};
    const Rect square{30, 20, 50, 40};
    for (const Case& c : cases) {
        UseTexturedPicture(80, 60);
        Stroke(c.tool, press, press);
        const Bitmap expected = WithDisc(square, c.shown(CopyArea(pressTime, square)));
        EXPECT_EQ(CountDifferences(canvas.Picture(), expected), 0) << c.tool;
    }
}

// Contrast 100 (a drag to the left) turns (250, 250, 250) white, which the
// disc leaves out; contrast -50 (a drag up) shows.
TEST_F(LensBrushes, WhiteInsideTheDiscIsNotWritten) {
    UsePlainPicture(80, 60, RGB(250, 250, 250));
    Stroke("contrastbrush", {40, 30}, {20, 30});
    ExpectPicture(pressTime);
    Stroke("contrastbrush", {40, 30}, {40, 10});
    EXPECT_EQ(canvas.Picture().Pixel(40, 30), RGB(226, 226, 226));
    EXPECT_TRUE(UnchangedOutside({20, 10, 60, 50}));
}

// Near the right edge the lens moves left until cx + c = W - 1; its radius stays.
TEST_F(LensBrushes, LensNearTheRightEdgeShiftsLeft) {
    UseTexturedPicture(100, 60);
    Stroke("twistbrush", {95, 30}, {95, 30});
    const Bitmap nearEdge = canvas.Picture();
    EXPECT_TRUE(UnchangedOutside({79, 20, 99, 40}));
    UseTexturedPicture(100, 60);
    Stroke("twistbrush", {89, 30}, {89, 30});
    EXPECT_EQ(CountDifferences(nearEdge, canvas.Picture()), 0);
}

// Alt moves the press point with the pointer: the twisted disc travels and
// keeps its size and twist, and nothing of it stays behind.
TEST_F(LensBrushes, AltMovesTheLensWithThePointer) {
    UseTexturedPicture(120, 100);
    RunGesture("twistbrush", {40, 40}, "move 55 48\nmove 75 68 alt\n", {75, 68});
    const Bitmap travelled = canvas.Picture();
    UseTexturedPicture(120, 100);
    Stroke("twistbrush", {60, 60}, {75, 68});
    EXPECT_EQ(CountDifferences(travelled, canvas.Picture()), 0);
}

// Each move puts back only the last move's square; the result must be the same
// as restoring the whole painting before each lens: only the last lens remains.
TEST_F(LensBrushes, OnlyTheLastMovesLensRemains) {
    const std::string wandering = "move 90 40\nmove 100 90\nmove 20 70\nmove 55 75\nmove 75 55 alt\nmove 62 48\n";
    for (const char* tool : {"twistbrush", "rotatebrush", "rimplebrush", "fisheyefixbrush", "mbRound", "mbSplitWaste",
                             "contrastbrush", "saturationbrush", "mbHorOval", "mbVerOval", "fisheyebrush"}) {
        UseTexturedPicture(120, 100);
        RunGesture(tool, {50, 50}, wandering, {62, 48});
        const Bitmap wandered = canvas.Picture();
        // The same last lens from a single move: the Alt move shifted the press point by (20, -20).
        UseTexturedPicture(120, 100);
        RunGesture(tool, {70, 30}, "move 62 48\n", {62, 48});
        EXPECT_EQ(CountDifferences(wandered, canvas.Picture()), 0) << tool;
    }
}

// The ring map, one ring (a zero drag): the pixel 5 right of the centre stays
// where it is, the one 1 right of it lands 7 right (1 + 10 sin(pi/5) = 6.88).
TEST_F(LensBrushes, RippleMovesPixelsAlongTheirRays) {
    UseTexturedPicture(80, 60);
    Stroke("rimplebrush", {40, 30}, {40, 30});
    EXPECT_EQ(canvas.Picture().Pixel(45, 30), pressTime.Pixel(45, 30));
    EXPECT_EQ(canvas.Picture().Pixel(47, 30), pressTime.Pixel(41, 30));
}

// Dragged out and back, the boxes leave the larger earlier squares around
// the last one; the ovals leave nothing but the last disc.
TEST_F(LensBrushes, BoxStretchesLeaveTheirTrailOvalsDoNot) {
    const std::string outAndBack = "move 60 75\nmove 60 55\n";
    UseTexturedPicture(120, 100);
    RunGesture("mbHorBox", {60, 40}, outAndBack, {60, 55});
    EXPECT_NE(canvas.Picture().Pixel(30, 10), pressTime.Pixel(30, 10));  // in the 70-pixel square, not the 30
    EXPECT_TRUE(UnchangedOutside({25, 5, 95, 75}));

    UseTexturedPicture(120, 100);
    RunGesture("mbHorOval", {60, 40}, outAndBack, {60, 55});
    EXPECT_TRUE(UnchangedOutside({45, 25, 75, 55}));
}

// A stretch strip's half-width follows the drag's angle: to the left the
// whole square (no magnification), straight down half of it.
TEST_F(LensBrushes, StretchToTheLeftMagnifiesNothing) {
    UseTexturedPicture(100, 80);
    Stroke("mbVerBox", {50, 40}, {30, 40});
    const Rect square{30, 20, 70, 60};
    Bitmap unchanged = CopyArea(pressTime, square);
    Bitmap expected(40, 40);
    Resample(unchanged, expected, MitchellKernel, 2.0f);
    EXPECT_EQ(CountDifferences(CopyArea(canvas.Picture(), square), expected), 0);
}

TEST_F(LensBrushes, PenWidthBelowFiveGivesTheTravellingLensRadiusFifty) {
    UseTexturedPicture(200, 200);
    Replay("pen width 4\n");
    Stroke("fisheyebrush", {100, 100}, {100, 100});
    EXPECT_TRUE(UnchangedOutside({50, 50, 150, 150}));
    EXPECT_NE(canvas.Picture().Pixel(100, 65), pressTime.Pixel(100, 65));
}

// A lens wider than the painting reads black beyond it and is clipped.
TEST_F(LensBrushes, LensLargerThanThePaintingIsClipped) {
    for (const char* tool : {"twistbrush", "mbHorBox", "mbVerOval", "rotatebrush"}) {
        UseTexturedPicture(15, 12);
        Stroke(tool, {7, 6}, {40, 30});
        EXPECT_EQ(canvas.Width(), 15) << tool;
        EXPECT_EQ(canvas.Height(), 12) << tool;
    }
    UseTexturedPicture(15, 12);
    // Radius 10, half a turn: the square (-6, -9)-(14, 11) shows the black beyond the painting's edges.
    Stroke("rotatebrush", {7, 6}, {-3, 6});
    EXPECT_EQ(canvas.Picture().Pixel(1, 6), kBlack);
}

// Chosen in the middle of another tool's gesture, a lens brush finds a
// working copy of another picture; it takes the painting instead of drawing
// that over it.
TEST_F(LensBrushes, LensChosenMidGestureWorksFromThePainting) {
    UseTexturedPicture(80, 60);
    canvas.WorkBitmap.SetSize(10, 10);
    Replay("set Shape freehand\ndown left 40 30\nset Shape twistbrush\nmove 50 30\nup left 50 30\n");
    EXPECT_EQ(canvas.Width(), 80);
    EXPECT_TRUE(UnchangedOutside({30, 20, 50, 40}));
    EXPECT_NE(CountDifferences(canvas.Picture(), pressTime), 0);
}

// The press-time picture is put back and the disc drawn as plain copies,
// whatever copy mode another tool left on the painting's surface.
TEST_F(LensBrushes, LensIgnoresTheSurfacesCopyMode) {
    UseTexturedPicture(80, 60);
    Stroke("twistbrush", {40, 30}, {60, 45});
    const Bitmap plain = canvas.Picture();
    UseTexturedPicture(80, 60);
    canvas.Canvas().SetCopyMode(CopyMode::SrcInvert);
    RunGesture("twistbrush", {40, 30}, "move 50 30\nmove 60 45\n", {60, 45});
    EXPECT_EQ(CountDifferences(canvas.Picture(), plain), 0);
}

class ZoomBrushes : public testing::BrushFixture {};

// The painting shows the square of radius 50 about the pointer stretched
// over it, as the surface's StretchDraw would; the release gives back the
// painting of the press, exactly.
TEST_F(ZoomBrushes, ZoomShowsTheSquareAndGivesThePaintingBack) {
    UseTexturedPicture(300, 200);
    Replay("set Shape zoombrush\npen width 4\ndown left 120 90\nmove 150 80\n");
    EXPECT_EQ(Gesture().ZoomLensRect, (Rect{100, 30, 200, 130}));
    Bitmap expected(300, 200);
    Surface(expected).StretchDraw(expected.Bounds(), CopyArea(pressTime, {100, 30, 201, 131}));
    ExpectPicture(expected);

    Replay("move 20 190\n");  // clipped to the painting: (0, 140) to (70, 199)
    EXPECT_EQ(Gesture().ZoomLensRect, (Rect{0, 140, 70, 199}));
    Surface(expected).StretchDraw(expected.Bounds(), CopyArea(pressTime, {0, 140, 71, 200}));
    ExpectPicture(expected);

    Replay("up left 20 190\n");
    ExpectPicture(pressTime);
}

TEST_F(ZoomBrushes, ZoomKeepLeavesTheViewAndGoesBackToFreehand) {
    UseTexturedPicture(300, 200);
    Replay("pen width 3\n");
    Stroke("zoomkeepbrush", {100, 100}, {150, 100});
    Bitmap expected(300, 200);
    Surface(expected).StretchDraw(expected.Bounds(), CopyArea(pressTime, {100, 50, 201, 151}));
    ExpectPicture(expected);
    EXPECT_EQ(canvas.Shape, "freehand");
    EXPECT_EQ(canvas.Canvas().GetPen().width, 2);
}

TEST_F(ZoomBrushes, PointerFarOffThePaintingLeavesTheLastView) {
    UseTexturedPicture(120, 100);
    Replay("set Shape zoombrush\ndown left 50 50\nmove 60 50\n");
    const Bitmap view = canvas.Picture();
    Replay("move 500 50\n");
    ExpectPicture(view);
    Replay("up left 500 50\n");
    ExpectPicture(pressTime);
}

}  // namespace
}  // namespace dotsmith
