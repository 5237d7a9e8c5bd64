/*
 * Checks the canvas's shape tools by replaying text scripts through the CanvasFixture. Each script
 * picks a tool with "set Shape", changes settings, and feeds drag, down, up and move events.
 * Results are checked in three ways. Some are compared with a picture drawn directly with Surface
 * calls on a copy of the blank painting (Expected, then ExpectPicture). Some probe single pixels
 * with Inked or Pixel. Others read the gesture state and canvas.Shape, whose numbered suffix shows
 * how far a multi-stage tool has got. Tests that draw several cases call SetUpStartingPainting
 * before each, and some also call ResetGesture, so every case starts from the same painting.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/CanvasFixture.h"

namespace dotsmith {
namespace {

// The scripts' "brush color 0x0000FF" is expected to paint this colour, as the star and chord
// tests show.
constexpr Colour kRed = RGB(255, 0, 0);

class ShapeTools : public testing::CanvasFixture {
protected:
    // A white painting with a surface for drawing the expected picture: the
    // pen as the canvas starts, a clear brush.
    struct Expected {
        // The picture must be declared before the surface: members are built in declaration order,
        // so s is built on a picture that already holds the blank copy.
        Bitmap picture;
        Surface s{picture};
        explicit Expected(const Bitmap& blank) : picture(blank) { s.SetBrushStyle(BrushStyle::Clear); }
    };
    // Expected is returned as a prvalue, so C++17 guaranteed elision builds it directly in the
    // caller's variable. No Expected is ever copied or moved, and its surface stays with its own
    // picture.
    Expected Expect() { return Expected(Blank()); }

    static void Line(Surface& s, Point from, Point to) {
        s.MoveTo(from.x, from.y);
        s.LineTo(to.x, to.y);
    }
    // True only for pixels of exactly the default pen colour; antialiased or coloured ink would
    // not count.
    bool Inked(int x, int y) const { return canvas.Picture().Pixel(x, y) == kBlack; }
};

// With 3 stars the 100 x 50 box steps inward by 16 horizontally and 8 vertically per rectangle,
// about a sixth of each side. That gives (26,18)-(94,52), then (42,26)-(78,44).
TEST_F(ShapeTools, NestedRectanglesStepTowardTheCentre) {
    Replay("set Shape rectangle\nset stars 3\nbrush style clear\ndrag 10 10 110 60\n");
    Expected e = Expect();
    e.s.Rectangle(10, 10, 110, 60);
    e.s.Rectangle(26, 18, 94, 52);
    e.s.Rectangle(42, 26, 78, 44);
    ExpectPicture(e.picture);
}

// The first drag gives one side and the stage "triangle1"; the second drag's release gives the
// third vertex and closes the figure. The stage stays "triangle2" until the next press resets it
// to the bare tool name.
TEST_F(ShapeTools, TriangleTakesTwoGesturesAndStartsOverAtTheNextPress) {
    Replay("set Shape triangle\ndrag 0 0 100 0\n");
    EXPECT_EQ(canvas.Shape, "triangle1");
    Replay("drag 100 0 50 80\n");
    EXPECT_EQ(canvas.Shape, "triangle2");
    Expected e = Expect();
    e.s.Polyline(std::array<Point, 4>{{{0, 0}, {100, 0}, {50, 80}, {0, 0}}});
    ExpectPicture(e.picture);
    Replay("down left 5 5\n");
    EXPECT_EQ(canvas.Shape, "triangle");
}

// The fourth vertex completes a parallelogram: first vertex plus (third minus second), so (0,0) +
// ((120,50) - (100,0)) = (20,50).
TEST_F(ShapeTools, SkewRectangleKeepsOppositeSidesParallel) {
    Replay("set Shape skewrect\ndrag 0 0 100 0\ndrag 100 0 120 50\n");
    EXPECT_EQ(canvas.Shape, "skewrect2");
    EXPECT_EQ(Gesture().Vertex[3], (Point{20, 50}));
    Expected e = Expect();
    e.s.Polyline(std::array<Point, 5>{{{0, 0}, {100, 0}, {120, 50}, {20, 50}, {0, 0}}});
    ExpectPicture(e.picture);
}

// The front face (20,20)-(60,50); each depth point shows the back face edges
// seen from its direction.
TEST_F(ShapeTools, CubeDrawsTheBackFaceSeenFromTheDepthOffset) {
    // depth is the second drag's release. backFace is the polyline of the visible back edges,
    // running from one front corner round the back face to another front corner. depthEdge is the
    // one remaining corner-to-corner edge.
    struct Case {
        Point depth;
        std::vector<Point> backFace;
        std::array<Point, 2> depthEdge;
    };
    const Case cases[] = {
        {{70, 40}, {{20, 20}, {30, 10}, {70, 10}, {70, 40}, {60, 50}}, {{{60, 20}, {70, 10}}}},
        {{70, 60}, {{60, 20}, {70, 30}, {70, 60}, {30, 60}, {20, 50}}, {{{60, 50}, {70, 60}}}},
        {{50, 60}, {{20, 20}, {10, 30}, {10, 60}, {50, 60}, {60, 50}}, {{{20, 50}, {10, 60}}}},
        {{50, 40}, {{60, 20}, {50, 10}, {10, 10}, {10, 40}, {20, 50}}, {{{20, 20}, {10, 10}}}},
        {{40, 50}, {{60, 20}, {40, 20}, {0, 20}, {0, 50}, {20, 50}}, {{{20, 20}, {0, 20}}}},
    };
    for (const Case& c : cases) {
        // Each case repeats the whole two-stage gesture, so both the gesture and the painting must
        // start afresh.
        ResetGesture();
        SetUpStartingPainting(canvas);
        Replay("set Shape cube\nbrush style clear\ndrag 20 20 60 50\n");
        EXPECT_EQ(canvas.Shape, "cube1");
        // The second drag starts at the front face's corner (60,50). Depth (70,40) offsets the
        // back face by (+10,-10) to (30,10)-(70,40), which matches the first case's back-face
        // points.
        Replay("drag 60 50 " + std::to_string(c.depth.x) + " " + std::to_string(c.depth.y) + "\n");
        EXPECT_EQ(canvas.Shape, "cube2");
        Expected e = Expect();
        e.s.Polyline(std::array<Point, 5>{{{20, 20}, {60, 20}, {60, 50}, {20, 50}, {20, 20}}});
        e.s.Polyline(c.backFace);
        e.s.Polyline(c.depthEdge);
        ExpectPicture(e.picture);
    }
}

// The first drag sets the ellipse box and leaves a guide on the canvas. The second drag's release
// (210,40), not its press, becomes the start ray. A click at (10,90) gives the end ray and
// finishes at "chord3", with the guide gone from the final picture.
TEST_F(ShapeTools, ChordWalksItsStagesAndErasesItsGuide) {
    Replay("set Shape chord\nbrush color 0x0000FF\ndrag 20 20 120 80\n");
    EXPECT_EQ(canvas.Shape, "chord1");
    // Snapshot with the guide present, so the next step can prove the ray drag adds nothing.
    const Bitmap withGuide = canvas.Picture();
    Replay("drag 200 30 210 40\n");
    EXPECT_EQ(canvas.Shape, "chord2");
    ExpectPicture(withGuide);  // the ray gestures draw nothing
    Replay("down left 10 90\nup left 10 90\n");
    EXPECT_EQ(canvas.Shape, "chord3");
    Expected e = Expect();
    e.s.SetBrushColor(kRed);
    e.s.Chord(20, 20, 120, 80, 210, 40, 10, 90);
    ExpectPicture(e.picture);
    Replay("down left 5 5\n");
    EXPECT_EQ(canvas.Shape, "chord");
}

// Stage by stage: the first drag fixes the end points (10,100) and (200,100). Each later drag's
// release becomes a control point, in order. After the third drag the stage is back at "bezier"
// without a further press.
TEST_F(ShapeTools, BezierWalksItsStagesAndReturnsAtOnce) {
    Replay("set Shape bezier\ndrag 10 100 200 100\n");
    EXPECT_EQ(canvas.Shape, "bezier1");
    Replay("drag 40 30 60 10\n");
    EXPECT_EQ(canvas.Shape, "bezier2");
    EXPECT_EQ(Gesture().BezierPts[1], (Point{60, 10}));
    Replay("drag 140 180 160 200\n");
    EXPECT_EQ(canvas.Shape, "bezier");
    Expected e = Expect();
    e.s.PolyBezier(std::array<Point, 4>{{{10, 100}, {60, 10}, {160, 200}, {200, 100}}});
    ExpectPicture(e.picture);
}

// A left press and release anchors the curve at (10,10); moves then update the control points.
// While Ctrl is held, b[1] follows the pointer. Otherwise b[2] is the box corner (pointer x,
// anchor y), and b[3] is the pointer itself.
TEST_F(ShapeTools, PolyBezierPinsControlPointsWhileCtrlOrShiftIsHeld) {
    Replay("set Shape polybezier\ndown left 10 10\nup left 10 10\nmove 50 30 ctrl\nmove 80 60 ctrl\n"
           "move 120 90\n");
    const auto& b = Gesture().BezierPts;
    EXPECT_EQ(b[0], (Point{10, 10}));
    EXPECT_EQ(b[1], (Point{80, 60}));   // where the pointer was when Ctrl was last held
    EXPECT_EQ(b[2], (Point{120, 10}));  // free: a corner of the anchor-pointer box
    EXPECT_EQ(b[3], (Point{120, 90}));
    EXPECT_TRUE(Gesture().Drawing);

    // Shift pins b[2] at the pointer; the following move without Shift leaves it at (130,95).
    Replay("move 130 95 shift\nmove 140 100\n");
    EXPECT_EQ(b[2], (Point{130, 95}));
    Replay("down right 140 100\nmove 150 120\n");  // re-anchored, both free again
    // After the right press at (140,100) the move to (150,120) frees both control points. b[1] =
    // (anchor x, pointer y) = (140,120) and b[2] = (pointer x, anchor y) = (150,100).
    EXPECT_EQ(b[0], (Point{140, 100}));
    EXPECT_EQ(b[1], (Point{140, 120}));
    EXPECT_EQ(b[2], (Point{150, 100}));
    EXPECT_TRUE(Gesture().Drawing);
    // A right press with Alt ends the curve, clearing Drawing.
    Replay("down right 150 120 alt\n");
    EXPECT_FALSE(Gesture().Drawing);
}

TEST_F(ShapeTools, StarPolygonAndHexagon) {
    // Press (100,100), release (100,50), a red brush: the star's arms fill,
    // and its inner pentagon stays open by the even-odd rule.
    const auto drawStar = [&](int points, bool polygon) {
        SetUpStartingPainting(canvas);
        Replay("set Shape star\nbrush color 0x0000FF\nset starpoints " + std::to_string(points) +
               "\nset polygonchecked " + (polygon ? "true" : "false") + "\ndrag 100 100 100 50\n");
        return canvas.Picture();
    };
    // The radius is 50, from press (100,100) to release (100,50). Stepping 144 degrees clockwise
    // on screen gives (100 + 50 sin 144, 100 - 50 cos 144) = (129.4, 140.5).
    drawStar(5, false);
    EXPECT_EQ(Gesture().StarPts[0], (Point{100, 50}));
    EXPECT_NEAR(Gesture().StarPts[1].x, 129, 1);  // every second point: 144 degrees on
    EXPECT_NEAR(Gesture().StarPts[1].y, 140, 1);
    EXPECT_TRUE(Inked(100, 50));
    EXPECT_EQ(canvas.Picture().Pixel(100, 60), kRed);
    EXPECT_EQ(canvas.Picture().Pixel(100, 100), kWhite);

    // As a polygon the step is 72 degrees: (100 + 50 sin 72, 100 - 50 cos 72) = (147.6, 84.5). The
    // centre is now filled.
    drawStar(5, true);
    EXPECT_NEAR(Gesture().StarPts[1].x, 148, 1);  // the next point: 72 degrees on
    EXPECT_NEAR(Gesture().StarPts[1].y, 85, 1);
    EXPECT_EQ(canvas.Picture().Pixel(100, 100), kRed);

    // With six points the star and the polygon come out identical, centre filled.
    const Bitmap hexagonStar = drawStar(6, false);
    EXPECT_EQ(CountDifferences(hexagonStar, drawStar(6, true)), 0);
    EXPECT_EQ(canvas.Picture().Pixel(100, 100), kRed);
}

TEST_F(ShapeTools, StarPointsOutsideTwoToThirteenAreClamped) {
    const auto drawStar = [&](int points) {
        SetUpStartingPainting(canvas);
        Replay("set Shape star\nset starpoints " + std::to_string(points) + "\ndrag 100 100 100 50\n");
        return canvas.Picture();
    };
    // Pairs of (asked, expected): above 13 behaves as 13, below 2 behaves as 2.
    const std::array<std::pair<int, int>, 4> cases = {{{14, 13}, {1000, 13}, {1, 2}, {-7, 2}}};
    for (auto [given, used] : cases) {
        EXPECT_EQ(CountDifferences(drawStar(given), drawStar(used)), 0) << given;
    }
}

TEST_F(ShapeTools, ConcentricStarsScaleTowardThePressPoint) {
    // The release (100,20) sets the outer radius of 80 from the press (100,100). The second, inner
    // figure has half that radius, so its top vertex is at (100,60).
    Replay("set Shape star\nset stars 2\nset starpoints 4\nbrush style clear\ndrag 100 100 100 20\n");
    EXPECT_TRUE(Inked(100, 20));  // the outer square's vertex
    EXPECT_TRUE(Inked(100, 60));  // the inner one's, halfway
}

// After 3 turns of 10-degree steps shrinking 1 % each, the spiral ends on
// the ray it started on at 0.99^108 = 0.338 of the radius; a step more or
// less would end 10 degrees off that ray.
TEST_F(ShapeTools, SpiralOfThreeTurnsEndsOnItsStartingRay) {
    // The radius is 100 from (100,100) to (200,100). One turn is 36 steps: 0.99^36 = 0.696, ending
    // at x = 169.6. Three turns are 108 steps: 0.99^108 = 0.338, ending at x = 133.8.
    const std::array<std::pair<int, double>, 2> cases = {{{3, 133.8}, {1, 169.6}}};
    for (auto [turns, endX] : cases) {
        Replay("set Shape spiral\nset spirals " + std::to_string(turns) + "\ndrag 100 100 200 100\n");
        // The test reads where the spiral's last segment left the pen to find its end.
        const Point end = canvas.Canvas().PenPos();
        EXPECT_NEAR(end.x, endX, 1.0) << turns;
        EXPECT_NEAR(end.y, 100, 1.0) << turns;
    }
    EXPECT_FALSE(Inked(185, 100));  // the band was erased
}

TEST_F(ShapeTools, ConeIsRuledSymmetricallyAboutTheCentreLine) {
    Replay("new 200 200\nset Shape cone\ndrag 40 20 80 150\n");
    // The top row spans 40 to 160 and the bottom row 81 to 120, both centred on x = 100.
    for (int x = 40; x <= 160; ++x) EXPECT_TRUE(Inked(x, 20)) << x;
    EXPECT_FALSE(Inked(39, 20));
    EXPECT_FALSE(Inked(161, 20));
    for (int x = 81; x <= 120; ++x) EXPECT_TRUE(Inked(x, 150)) << x;
    EXPECT_FALSE(Inked(121, 150));
    // Halfway down, the 11 lines of each side (sharing the centre line)
    // cross at 100 +- 4i.
    int lines = 0;
    // Counts the left edge of each inked run, so a line two pixels wide at this row still counts
    // once.
    for (int x = 50; x <= 150; ++x) lines += Inked(x, 85) && !Inked(x - 1, 85);
    EXPECT_EQ(lines, 21);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_TRUE(Inked(100 + 4 * i, 85) || Inked(99 + 4 * i, 85) || Inked(101 + 4 * i, 85)) << i;
    }
}

TEST_F(ShapeTools, StraightLineRunsHorizontallyUntilThePointerStraysSixPixels) {
    // Offsets of 1, 2 and 5 pixels from y = 50 keep the direction horizontal, and the end point
    // stays pinned to y = 50 at (22,50).
    Replay("set Shape sline\ndown left 10 50\nmove 14 51\nmove 18 48\nmove 22 55\n");
    EXPECT_EQ(Gesture().SlineDir, "h");
    EXPECT_EQ(Gesture().PrevPoint, (Point{22, 50}));
    Replay("move 24 56\nmove 25 70\nup left 25 70\n");
    EXPECT_EQ(Gesture().SlineDir, "v");
    Expected e = Expect();
    // The vertical part keeps x = 22 from the last horizontal point rather than the pointer's x of
    // 25.
    e.s.MoveTo(10, 50);
    e.s.LineTo(22, 50);
    e.s.LineTo(22, 70);
    ExpectPicture(e.picture);
}

TEST_F(ShapeTools, SprayScattersTenBrushDotsAroundEachMove) {
    // A press alone paints nothing; only the move scatters dots.
    Replay("set Shape spray\nbrush color 0x0000FF\ndown left 50 50\n");
    EXPECT_FALSE(canvas.Picture().Modified());
    Replay("move 50 50\nup left 50 50\n");
    int dots = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.Picture().Pixel(x, y) == kWhite) continue;
            EXPECT_EQ(canvas.Picture().Pixel(x, y), kRed);
            // Every dot lies within 15 pixels of the move point (50,50) on each axis.
            EXPECT_TRUE(x >= 35 && x <= 64 && y >= 35 && y <= 64) << x << "," << y;
            ++dots;
        }
    }
    EXPECT_GE(dots, 1);
    // Dots are counted as changed pixels, so up to ten dots give between one and ten.
    EXPECT_LE(dots, 10);
}

TEST_F(ShapeTools, GlobeDrawsMeridiansAndParallels) {
    Replay("set Shape globe\nbrush style clear\ndrag 0 0 200 100\n");
    // Tolerates the curve passing one pixel above or to the left of the probed point.
    const auto inkedNear = [&](int x, int y) { return Inked(x, y) || Inked(x, y - 1) || Inked(x - 1, y); };
    EXPECT_TRUE(inkedNear(100, 0));   // the outline
    EXPECT_TRUE(inkedNear(50, 50));   // meridian 5: the box (50,0)-(150,100)
    EXPECT_TRUE(inkedNear(100, 25));  // parallel 5: the box (0,25)-(200,75)
    EXPECT_FALSE(Inked(75, 47));  // between meridians 7 and 8, parallels 8 and 9
}

// Drawn with the pen mode not-xor, an outline tool leaves its last rubber
// band as the figure: on white with a black pen it looks exactly as the same
// gestures drawn in copy mode, with nothing doubled (which would erase).
TEST_F(ShapeTools, OutlineToolsInNotXorLeaveExactlyTheirLastBand) {
    struct Case {
        const char* tool;
        const char* gestures;
    };
    const Case cases[] = {
        {"line", "drag 10 10 90 60\n"},
        {"rectangle", "drag 10 10 90 60\n"},
        {"roundrect", "drag 10 10 90 60\n"},
        {"ellipse", "drag 10 10 90 60\n"},
        {"polyline", "drag 10 10 90 60\ndrag 90 60 30 80\n"},
        {"polygon", "drag 10 10 90 60\ndrag 90 60 30 80\n"},
        {"triangle", "drag 10 10 90 60\ndrag 90 60 30 80\n"},
        {"skewrect", "drag 10 10 90 30\ndrag 90 30 110 80\n"},
        {"cube", "drag 20 20 60 50\ndrag 60 50 75 35\n"},
        {"bezier", "drag 10 50 150 50\ndrag 30 10 40 5\ndrag 100 90 120 100\n"},
    };
    // Each mode starts from a fresh gesture and painting. The pen mode is set before the tool, so
    // every band and the figure use it.
    const auto draw = [&](const Case& c, const char* mode) {
        ResetGesture();
        SetUpStartingPainting(canvas);
        Replay(std::string("brush style clear\npen mode ") + mode + "\nset Shape " + c.tool + "\n" +
               c.gestures);
        return canvas.Picture();
    };
    for (const Case& c : cases) {
        const Bitmap copied = draw(c, "copy");
        const Bitmap notXor = draw(c, "notxor");
        EXPECT_EQ(CountDifferences(copied, notXor), 0) << c.tool;
        // Guards against both pictures being equal only because nothing was drawn.
        EXPECT_NE(CountDifferences(notXor, Blank()), 0) << c.tool;
    }
}

// The corner ellipse follows CornerSize, in the band as in the figure: with
// no corner the rounded rectangle is a rectangle, and the band erases itself.
TEST_F(ShapeTools, RoundRectCornersFollowCornerSize) {
    // Reference drawn with the plain rectangle tool on the starting painting, which the later loop
    // restores before each corner size.
    Replay("brush style clear\nset Shape rectangle\ndrag 10 10 90 60\n");
    const Bitmap rectangle = canvas.Picture();
    for (const int corner : {0, 30}) {
        SetUpStartingPainting(canvas);
        Replay("brush style clear\nset CornerSize " + std::to_string(corner) +
               "\nset Shape roundrect\ndrag 10 10 90 60\n");
        // Corner 0 must match the rectangle exactly; corner 30 must differ from it.
        EXPECT_EQ(CountDifferences(canvas.Picture(), rectangle) == 0, corner == 0) << corner;
        // A rounded corner leaves the box's corner pixel (10,10) blank, so it is inked only when
        // the corner size is 0.
        EXPECT_EQ(Inked(10, 10), corner == 0) << corner;
    }
}

TEST_F(ShapeTools, RotateTextLeavesItsLastBandOnly) {
    // Only the straight band from press to release remains, drawn as a single line.
    Replay("set Shape rotatetext\ndrag 10 10 90 60\n");
    Expected e = Expect();
    Line(e.s, {10, 10}, {90, 60});
    ExpectPicture(e.picture);
}

}  // namespace
}  // namespace dotsmith
