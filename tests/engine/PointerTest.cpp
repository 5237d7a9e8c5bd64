/*
 * Replays scripted pointer events on the fixture's canvas and checks what each tool leaves in the
 * painting and in the gesture state. Replay feeds lines such as "down left x y", "move x y ctrl
 * alt" or "drag", and host records the clicks, moves and pointer warps the canvas reports.
 * Expected pictures are drawn straight onto a blank bitmap with a Surface.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/CanvasFixture.h"

namespace dotsmith {
namespace {

class Pointer : public testing::CanvasFixture {
protected:
    // The painting after drawing a line with a fresh surface in copy mode.
    Bitmap WithLine(Point from, Point to) {
        Bitmap expected = Blank();
        // A fresh Surface on a blank copy gives the pixels one committed line should have, with no
        // band left over.
        Surface s(expected);
        s.MoveTo(from.x, from.y);
        s.LineTo(to.x, to.y);
        return expected;
    }
};

TEST_F(Pointer, LineGestureShowsOneBandAndCommitsOneLine) {
    // The bands to 30,40 and 70,20 must each be erased when the pointer moves on, or they would
    // show beside the last one.
    Replay("set Shape line\ndown left 10 10\nmove 30 40\nmove 70 20\nmove 50 30\n");
    ExpectPicture(WithLine({10, 10}, {50, 30}));  // only the last band is visible
    Replay("up left 50 30\n");
    ExpectPicture(WithLine({10, 10}, {50, 30}));
    EXPECT_FALSE(Gesture().Drawing);
}

TEST_F(Pointer, LineInNotXorLeavesTheLastBandAsTheLine) {
    Replay("set Shape line\npen mode notxor\ndrag 10 10 50 30\n");
    ExpectPicture(WithLine({10, 10}, {50, 30}));
    EXPECT_EQ(canvas.Canvas().GetPen().mode, PenMode::NotXor);
}

TEST_F(Pointer, CtrlAltMovesAndReleasesAreIgnored) {
    Replay("set Shape line\ndown left 10 10\nmove 20 20\n");
    const Bitmap before = canvas.Picture();
    // Neither this Ctrl+Alt move nor the Ctrl+Alt release below counts: PrevPoint stays 20,20, the
    // gesture stays open, and the next plain move still draws from 10,10.
    Replay("move 90 90 ctrl alt\n");
    ExpectPicture(before);
    EXPECT_EQ(Gesture().PrevPoint, (Point{20, 20}));
    Replay("up left 20 20 ctrl alt\n");
    EXPECT_TRUE(Gesture().Drawing);
    ExpectPicture(before);
    Replay("move 40 30\n");  // the gesture goes on
    ExpectPicture(WithLine({10, 10}, {40, 30}));
}

TEST_F(Pointer, ShiftCtrlPressSnapsToTheLastRightPress) {
    // The right press only records 40,60; the Shift+Ctrl left press starts the gesture there
    // instead of at 5,5 and warps the pointer to it once.
    Replay("set Shape line\ndown right 40 60\ndown left 5 5 shift ctrl\n");
    EXPECT_EQ(Gesture().StartPoint, (Point{40, 60}));
    ASSERT_EQ(host.warps.size(), 1u);
    EXPECT_EQ(host.warps[0], (Point{40, 60}));
    Replay("move 80 60\nup left 80 60\n");
    ExpectPicture(WithLine({40, 60}, {80, 60}));
}

TEST_F(Pointer, PolygonOfThreeClicksIsFilledAtTheRightPress) {
    Replay(
        "set Shape polygon\nbrush color 0x0000FF\n"
        "down left 10 10\nup left 10 10\n"
        "down left 100 10\nup left 100 10\n"
        "down left 100 100\nup left 100 100\n");
    EXPECT_EQ(Gesture().PolyCount, 3);
    // The right press fills the triangle with the brush, which the checks expect as RGB(255, 0, 0)
    // from 0x0000FF, then clears the count; 80,30 lies above the diagonal from 10,10 to 100,100
    // and 30,80 below it.
    Replay("down right 100 100\n");
    EXPECT_EQ(Gesture().PolyCount, 0);
    EXPECT_FALSE(Gesture().Drawing);
    EXPECT_EQ(canvas.Picture().Pixel(80, 30), RGB(255, 0, 0));  // inside the triangle
    EXPECT_EQ(canvas.Picture().Pixel(30, 80), kWhite);          // outside it
}

TEST_F(Pointer, PolygonOfTwoClicksDrawsNothingAtTheRightPress) {
    Replay("set Shape polygon\nbrush color 0x0000FF\ndown left 10 10\nup left 10 10\n"
           "down left 100 100\nup left 100 100\n");
    const Bitmap before = canvas.Picture();
    Replay("down right 100 100\n");
    ExpectPicture(before);
    EXPECT_EQ(Gesture().PolyCount, 0);
}

TEST_F(Pointer, PolygonKeepsTheFirstHundredVertices) {
    std::string script = "set Shape polygon\n";
    // Of 120 distinct clicks only the first 100 are kept, in order.
    for (int i = 0; i < 120; ++i) {
        const std::string at = std::to_string(i) + " " + std::to_string(i % 7);
        script += "down left " + at + "\nup left " + at + "\n";
    }
    Replay(script);
    EXPECT_EQ(Gesture().PolyCount, 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Gesture().PolyPts[i], (Point{i, i % 7}));
}

TEST_F(Pointer, PaintPickWithAltMixesTwoPixelsOnce) {
    canvas.Picture().SetPixel(15, 20, RGB(100, 0, 50));
    canvas.Picture().SetPixel(25, 20, RGB(200, 10, 0));
    int picks = 0;
    canvas.onColorPicked = [&](TkryDrawImage&, Colour) { ++picks; };
    // With Alt the pixels five to either side of 20,20 are averaged: (100+200)/2 = 150, (0+10)/2 =
    // 5, (50+0)/2 = 25; Shape is then cleared, so the next click picks nothing.
    Replay("set Shape paintpick\ndown left 20 20 alt\nup left 20 20 alt\n");
    EXPECT_EQ(canvas.Canvas().GetBrush().color, RGB(150, 5, 25));
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(canvas.Shape, "");
    Replay("down left 15 20\nup left 15 20\n");  // the tool acted once
    EXPECT_EQ(picks, 1);
}

TEST_F(Pointer, FloodFillBySurfaceAndByBorder) {
    // A black square outline from (10,10) to (19,19) with a red dot inside.
    Surface s(canvas.Picture());
    s.SetBrushStyle(BrushStyle::Clear);
    s.Rectangle(10, 10, 20, 20);
    canvas.Picture().SetPixel(15, 15, RGB(255, 0, 0));

    // A plain fill replaces only the white under 12,12, stopping at the outline and at the red
    // dot.
    Replay("set Shape floodfill\nbrush color 0x00FF00\ndown left 12 12\nup left 12 12\n");
    EXPECT_EQ(canvas.Picture().Pixel(12, 12), RGB(0, 255, 0));
    EXPECT_EQ(canvas.Picture().Pixel(15, 15), RGB(255, 0, 0));  // another colour: left alone
    EXPECT_EQ(canvas.Picture().Pixel(5, 5), kWhite);            // outside the border

    // With Alt the fill runs to the border colour over any colour inside; 0xFF0000 is expected as
    // RGB(0, 0, 255).
    Replay("brush color 0xFF0000\ndown left 12 12 alt\nup left 12 12 alt\n");
    EXPECT_EQ(canvas.Picture().Pixel(12, 12), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Picture().Pixel(15, 15), RGB(0, 0, 255));  // border fill takes everything
    EXPECT_EQ(canvas.Picture().Pixel(10, 10), kBlack);
    EXPECT_EQ(canvas.Picture().Pixel(5, 5), kWhite);
}

TEST_F(Pointer, SnapshotStoresTheRectangleAsDraggedAndErasesItsBand) {
    Replay("set Shape snapshot\npen width 4\nbrush style horizontal\n");
    const Bitmap before = canvas.Picture();
    // The drag goes from 30,40 up to 10,20, and SelectionRect keeps the corners in that order;
    // afterwards the tool is cleared, the pen width and brush style stay, the pen is solid and the
    // band is gone.
    Replay("drag 30 40 10 20\n");
    EXPECT_EQ(Gesture().SelectionRect, (Rect{30, 40, 10, 20}));
    EXPECT_EQ(canvas.Shape, "");
    EXPECT_EQ(canvas.Canvas().GetPen().width, 4);
    EXPECT_EQ(canvas.Canvas().GetBrush().style, BrushStyle::Horizontal);
    EXPECT_EQ(canvas.Canvas().GetPen().style, PenStyle::Solid);
    ExpectPicture(before);
}

TEST_F(Pointer, RightReleaseAndIdleMovesChangeNothing) {
    Replay("set Shape line\nmove 10 10\nmove 50 50\nup right 50 50\n");
    EXPECT_FALSE(canvas.Picture().Modified());
    EXPECT_FALSE(Gesture().Drawing);
}

TEST_F(Pointer, UnknownToolRunsOnlyTheCommonSteps) {
    Replay("set Shape nosuchtool\ndrag 10 10 50 50\n");
    EXPECT_FALSE(canvas.Picture().Modified());
    EXPECT_EQ(Gesture().StartPoint, (Point{10, 10}));
    EXPECT_FALSE(Gesture().Drawing);
}

TEST_F(Pointer, ClickArrivesBeforeTheReleaseStepForLeftGesturesInside) {
    // drawingAtClick[0] being true means the click reached the host before the release step
    // cleared Drawing.
    Replay("set Shape line\ndrag 10 10 50 30\n");
    ASSERT_EQ(host.clicks, 1);
    EXPECT_TRUE(host.drawingAtClick[0]);
    Replay("drag 10 10 400 30\n");             // released outside the canvas
    Replay("down middle 5 5\nup middle 5 5\n");  // the platform clicks with the left button only
    Replay("down right 5 5\nup right 5 5\n");
    EXPECT_EQ(host.clicks, 1);
}

TEST_F(Pointer, EveryMoveIsReportedEvenWhenIgnored) {
    Replay("move 1 2\nmove 3 4 ctrl alt\n");
    ASSERT_EQ(host.moves.size(), 2u);
    EXPECT_EQ(host.moves[1].x, 3);
    EXPECT_EQ(host.moves[1].y, 4);
}

TEST_F(Pointer, FreehandJoinsItsMovesIntoOnePolyline) {
    Replay("set Shape freehand\ndown left 10 10\nmove 20 10\nmove 20 20\nup left 20 20\n");
    // The expected path is one polyline, MoveTo and then two LineTo calls, so the corner at 20,10
    // matches what a polyline draws.
    Bitmap expected = Blank();
    Surface s(expected);
    const std::array<Point, 3> path = {{{10, 10}, {20, 10}, {20, 20}}};
    s.MoveTo(path[0].x, path[0].y);
    s.LineTo(path[1].x, path[1].y);
    s.LineTo(path[2].x, path[2].y);
    ExpectPicture(expected);
}

}  // namespace
}  // namespace dotsmith
