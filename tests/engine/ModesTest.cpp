#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/tools/BrushDiscs.h"
#include "support/BrushPictures.h"

namespace dotsmith {
namespace {

class Modes : public testing::BrushFixture {
protected:
    // The selection "snapshot" takes, dragged from `from` to `to`; its band
    // comes off again, so the picture is as before.
    void Select(Point from, Point to) {
        Replay("set Shape snapshot\ndown left " + Coordinates(from) + "\nmove " + Coordinates(to) + "\nup left " +
               Coordinates(to) + "\n");
    }
    // The right press that sets LastEndPoint.
    void RightPress(Point at) { Replay("down right " + Coordinates(at) + "\n"); }

    // pressTime with area of `source` copied plainly to `dest`, clipped to the picture.
    static Bitmap Copied(const Bitmap& source, const Rect& area, Point dest) {
        Bitmap expected = source;
        Surface(expected).CopyRect({dest.x, dest.y, dest.x + area.Width(), dest.y + area.Height()},
                                   CopyArea(source, area), {0, 0, area.Width(), area.Height()});
        return expected;
    }
};

TEST_F(Modes, SymmetryPressTurnsThePressPointAboutTheCentre) {
    canvas.SetPicture(Bitmap(200, 200));
    Replay("set starpoints 5\nset Shape sym\ndown left 150 100\n");
    const std::vector<Point> expected{{150, 100}, {115, 148}, {59, 129}, {60, 70}, {116, 53}};
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(Gesture().StarPts[k], expected[k]) << k;
}

// Each copy draws from where it was to the turned pointer, and moves there.
TEST_F(Modes, SymmetryMoveDrawsEveryCopyAndCarriesItOn) {
    canvas.SetPicture(Bitmap(200, 200));
    Replay("set starpoints 4\nset Shape sym\ndown left 150 100\nmove 160 100\nup left 160 100\n");
    Bitmap expected = Blank();
    Surface s(expected);
    const std::vector<std::pair<Point, Point>> segments{
        {{150, 100}, {160, 100}}, {{100, 150}, {100, 160}}, {{50, 100}, {40, 100}}, {{100, 50}, {100, 40}}};
    for (const auto& [from, to] : segments) {
        s.MoveTo(from.x, from.y);
        s.LineTo(to.x, to.y);
    }
    ExpectPicture(expected);
    EXPECT_EQ(Gesture().StarPts[1], (Point{100, 160}));
}

// More points than StarPts holds are held at 13; none or fewer draw the stroke alone.
TEST_F(Modes, SymmetryCountIsHeldToTheSlotsThereAre) {
    canvas.SetPicture(Bitmap(200, 200));
    Replay("set starpoints 40\nset Shape sym\ndrag 150 100 160 100\nset starpoints 0\ndrag 20 20 30 20\n");
    EXPECT_EQ(canvas.Picture().Pixel(25, 20), kBlack);
    EXPECT_EQ(canvas.Picture().Pixel(175, 180), kWhite);  // (25, 20) turned by half a turn
}

TEST_F(Modes, MirrorsDrawReflectionsAtWidthMinusXAndHeightMinusY) {
    struct Case {
        const char* tool;
        std::vector<std::pair<Point, Point>> segments;
    };
    const Case cases[] = {
        {"vmirror", {{{246, 50}, {246, 90}}, {{10, 50}, {10, 90}}}},
        {"hmirror", {{{10, 150}, {10, 110}}, {{10, 50}, {10, 90}}}},
        {"cmirror", {{{246, 150}, {246, 110}}, {{10, 50}, {10, 90}}}},
        {"mirror4", {{{246, 150}, {246, 110}}, {{246, 50}, {246, 90}}, {{10, 150}, {10, 110}}, {{10, 50}, {10, 90}}}},
    };
    for (const Case& c : cases) {
        canvas.SetPicture(Bitmap(256, 200));
        Replay(std::string("set Shape ") + c.tool + "\ndown left 10 50\nmove 10 90\nup left 10 90\n");
        Bitmap expected(256, 200);
        Surface s(expected);
        for (const auto& [from, to] : c.segments) {
            s.MoveTo(from.x, from.y);
            s.LineTo(to.x, to.y);
        }
        EXPECT_EQ(CountDifferences(canvas.Picture(), expected), 0) << c.tool;
        EXPECT_EQ(canvas.Canvas().PenPos(), (Point{10, 90})) << c.tool;
    }
}

TEST_F(Modes, CloneAllCopiesThePenWideSquareFromAlongsideLastEndPoint) {
    UseTexturedPicture(160, 140);
    RightPress({20, 20});
    Replay("set Shape cloneall\npen width 10\ndown left 100 100\nmove 105 100\nup left 105 100\n");
    ExpectPicture(Copied(pressTime, {25, 20, 35, 30}, {105, 100}));
}

// Source and destination overlap: the square arrives as it was before the copy.
TEST_F(Modes, AnOverlappingCloneReadsTheSourceAsItWas) {
    UseTexturedPicture(160, 140);
    RightPress({98, 100});
    Replay("set Shape cloneall\npen width 10\ndown left 100 100\nmove 103 101\nup left 103 101\n");
    ExpectPicture(Copied(pressTime, {101, 101, 111, 111}, {103, 101}));
}

// The target colour is the painting's at LastEndPoint: red there, so the
// red pixels of the source square stay behind.
TEST_F(Modes, CloneNotTargetLeavesOutTheColourAtLastEndPoint) {
    UseTexturedPicture(160, 140);
    Surface s(canvas.Picture());
    s.SetPenStyle(PenStyle::Clear);
    s.SetBrushColor(RGB(255, 0, 0));
    s.Rectangle(5, 5, 15, 15);
    pressTime = canvas.Picture();
    RightPress({10, 10});
    Replay("set Shape clonenottarget\npen width 8\ndown left 100 100\nmove 100 100\nup left 100 100\n");
    Bitmap expected = Copied(pressTime, {10, 10, 18, 18}, {100, 100});
    // Cloned square from (10, 10): its red part (10..14) is skipped.
    for (int y = 100; y < 105; ++y)
        for (int x = 100; x < 105; ++x) expected.SetPixel(x, y, pressTime.Pixel(x, y));
    ExpectPicture(expected);
}

TEST_F(Modes, PasteCopiesTheSelectionAsDraggedEitherWayAndShiftStampsATrail) {
    UseTexturedPicture(120, 100);
    Select({30, 40}, {10, 20});
    EXPECT_EQ(Gesture().SelectionRect, (Rect{30, 40, 10, 20}));
    Replay("set Shape paste\ndown left 60 60\nmove 70 60\nmove 80 60 shift\nup left 90 70\n");
    Bitmap expected = Copied(pressTime, {10, 20, 31, 41}, {80, 60});
    expected = Copied(expected, {10, 20, 31, 41}, {90, 70});
    ExpectPicture(expected);
}

// Off the picture's right and bottom the copy is clipped; a selection that
// reaches beyond the picture gives only the pixels it has.
TEST_F(Modes, APasteReachingOffThePictureIsClipped) {
    UseTexturedPicture(120, 100);
    Select({0, 0}, {29, 29});
    Replay("set Shape paste\ndown left 110 90\nup left 110 90\n");
    ExpectPicture(Copied(pressTime, {0, 0, 10, 10}, {110, 90}));

    Select({100, 80}, {149, 129});
    Replay("set Shape paste\ndown left 10 10\nup left 10 10\n");
    const Bitmap twice = Copied(Copied(pressTime, {0, 0, 10, 10}, {110, 90}), {100, 80, 120, 100}, {10, 10});
    ExpectPicture(twice);

    // Off the left and top only the part that lands in the picture arrives;
    // wholly off it, nothing does.
    Select({40, 30}, {69, 59});
    Replay("set Shape paste\ndown left -5 -8\nup left -5 -8\ndown left 500 -500\nup left 500 -500\n");
    ExpectPicture(Copied(twice, {45, 38, 70, 60}, {0, 0}));
}

TEST_F(Modes, PasteColorKeepsOnlyTheBrushColourAndPasteColorXAllButIt) {
    UseTexturedPicture(64, 48);
    Surface s(canvas.Picture());
    s.SetPixel(2, 2, RGB(255, 0, 0));
    s.SetPixel(3, 2, kBlack);
    pressTime = canvas.Picture();
    Select({0, 0}, {9, 9});
    Replay("brush color 0x0000FF\nset Shape pastecolor\ndown left 40 30\nup left 40 30\n");
    Bitmap expected = pressTime;
    expected.SetPixel(42, 32, RGB(255, 0, 0));
    ExpectPicture(expected);

    canvas.SetPicture(pressTime);
    Replay("brush color 0x000000\nset Shape pastecolor\ndown left 40 30\nup left 40 30\n");
    ExpectPicture(pressTime);  // black is the key colour: nothing arrives

    Replay("brush color 0x000000\nset Shape pastecolorx\ndown left 40 30\nup left 40 30\n");
    expected = Copied(pressTime, {0, 0, 10, 10}, {40, 30});
    for (const Point black : {Point{0, 0}, Point{3, 2}}) {  // black pixels stay out
        expected.SetPixel(40 + black.x, 30 + black.y, pressTime.Pixel(40 + black.x, 30 + black.y));
    }
    ExpectPicture(expected);
    EXPECT_FALSE(canvas.WorkBitmap.Transparent());
}

// The selection is a white square with a black centre pixel, pasted over red.
TEST_F(Modes, TransCopyLetsTheRedShowThroughWhiteUnderAClearBrush) {
    UsePlainPicture(40, 30, RGB(255, 0, 0));
    Surface s(canvas.Picture());
    s.SetPenStyle(PenStyle::Clear);
    s.SetBrushColor(kWhite);
    s.Rectangle(0, 0, 5, 5);
    canvas.Picture().SetPixel(2, 2, kBlack);
    pressTime = canvas.Picture();
    Select({0, 0}, {4, 4});
    Replay("brush style clear\nset Shape transcopy\ndown left 20 20\nup left 20 20\n");
    Bitmap expected = pressTime;
    expected.SetPixel(22, 22, kBlack);
    ExpectPicture(expected);

    canvas.SetPicture(pressTime);
    Replay("brush color 0x00FF00\nset Shape transcopy\ndown left 20 20\nup left 20 20\n");
    for (int y = 20; y < 25; ++y)
        for (int x = 20; x < 25; ++x) expected.SetPixel(x, y, x == 22 && y == 22 ? kBlack : RGB(0, 255, 0));
    ExpectPicture(expected);
    EXPECT_FALSE(Gesture().Drawing);
}

TEST_F(Modes, RangeMoveOverWhiteLeavesAnExactCopyAtTheRelease) {
    UsePlainPicture(100, 80, kWhite);
    Surface s(canvas.Picture());
    s.SetPenColor(RGB(20, 120, 220));
    s.SetBrushColor(RGB(200, 60, 10));
    s.Rectangle(2, 2, 12, 9);
    pressTime = canvas.Picture();
    Select({0, 0}, {14, 11});
    Replay("set Shape rangemove\ndown left 40 40\nmove 45 42\nmove 60 50\nup left 60 50\n");
    ExpectPicture(Copied(pressTime, {0, 0, 15, 12}, {60, 50}));
}

// Smearing leaves every image; a paste afterwards copies plainly again.
TEST_F(Modes, RangeSmearKeepsEachImageAndALaterPasteIsPlain) {
    UsePlainPicture(100, 80, kWhite);
    canvas.Picture().SetPixel(1, 1, kBlack);
    pressTime = canvas.Picture();
    Select({0, 0}, {2, 2});
    Replay("set Shape rangesmear\ndown left 40 40\nmove 50 40\nmove 60 40\nup left 60 40\n");
    for (const int x : {41, 51, 61}) EXPECT_EQ(canvas.Picture().Pixel(x, 41), kBlack) << x;
    EXPECT_EQ(canvas.Canvas().GetCopyMode(), CopyMode::SrcCopy);  // what every other tool draws with
    Replay("set Shape paste\ndown left 41 40\nup left 41 40\n");  // over the first image
    EXPECT_EQ(canvas.Picture().Pixel(41, 41), kWhite);
    EXPECT_EQ(canvas.Picture().Pixel(42, 41), kBlack);
}

// A lens brush's press takes the whole picture as the selection.
TEST_F(Modes, AfterAWholePictureBrushPastePastesThePainting) {
    UseTexturedPicture(60, 40);
    Replay("set Shape twistbrush\ndown left 30 20\nup left 30 20\n");
    Replay("set Shape paste\ndown left 5 7\nup left 5 7\n");
    ExpectPicture(Copied(pressTime, {0, 0, 60, 40}, {5, 7}));
}

}  // namespace
}  // namespace dotsmith
