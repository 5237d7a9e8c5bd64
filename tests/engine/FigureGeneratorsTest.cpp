#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <set>
#include <string>

#include "support/CanvasFixture.h"

namespace dotsmith {
namespace {

constexpr Colour kRed = RGB(255, 0, 0);

class FigureGenerators : public testing::CanvasFixture {
protected:
    bool Inked(int x, int y) const { return canvas.Picture().Pixel(x, y) == kBlack; }
    Colour At(int x, int y) const { return canvas.Picture().Pixel(x, y); }

    struct PixelIs {
        Point at;
        Colour colour;
    };
    void ExpectPixels(std::initializer_list<PixelIs> pixels) const {
        for (const PixelIs& p : pixels) EXPECT_EQ(At(p.at.x, p.at.y), p.colour) << p.at.x << "," << p.at.y;
    }
};

TEST_F(FigureGenerators, SpiroExplainsWhyItDrawsNothing) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"new 300 200\ndrag 200 100 230 100\n", "image must be square for spirographs"},
        {"new 400 400\ndrag 260 200 260 205\n", "both radi must be >5"},
        {"new 400 400\ndrag 260 200 260 341\n", "sum of radi to large"},  // 60 + 141 = 201
    };
    for (const Case& c : cases) {
        host.messages.clear();
        Replay(std::string("set Shape spiro\n") + c.script);
        ASSERT_EQ(host.messages.size(), 1u) << c.script;
        EXPECT_EQ(host.messages[0], c.message);
        ExpectPicture(Blank());  // the band is gone too
    }
}

// On 201 x 200 both halves are 100 (div), so the picture counts as square.
TEST_F(FigureGenerators, SpiroTakesTheHalvesByIntegerDivision) {
    Replay("new 201 200\nset Shape spiro\ndrag 160 100 160 130\n");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(Inked(190, 100));  // the start point, cx + R1 + R2
}

// 400 x 400, press (260,200): R1 = 60 about the centre; release (260,240):
// R2 = 40. The pen starts at (300,200) and ends at the 36 * SpiroTurns-th
// point; the figure stays between the radii R1 - R2 and R1 + R2.
TEST_F(FigureGenerators, SpiroDrawsThirtySixLinesPerTurnBetweenItsRadii) {
    constexpr double kStep = std::numbers::pi / 18;
    for (const int turns : {1, 40}) {
        SetUpStartingPainting(canvas);
        Replay("new 400 400\nset Shape spiro\nset SpiroTurns " + std::to_string(turns) +
               "\ndrag 260 200 260 240\n");
        const int last = 36 * turns - 1;
        const Point end = canvas.Canvas().PenPos();
        EXPECT_EQ(end.x, RoundHalfEven(200 + 60 * std::cos(last * kStep * 40 / 60) + 40 * std::cos(last * kStep)));
        EXPECT_EQ(end.y, RoundHalfEven(200 + 60 * std::sin(last * kStep * 40 / 60) + 40 * std::sin(last * kStep)));
    }
    EXPECT_TRUE(Inked(300, 200));
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (!Inked(x, y)) continue;
            const double r = std::hypot(x - 200, y - 200);
            EXPECT_TRUE(r >= 19 && r <= 101) << x << "," << y;
        }
    }
}

// From (0,0) to (100,100) the first quadrilateral joins (10,100), (100,90),
// (90,0) and (0,10); the second runs 10 pixels further in beside it.
TEST_F(FigureGenerators, MazeQuadrilateralsSlideATenthAlongTheSides) {
    Replay("set Shape maze\ndrag 0 0 100 100\n");
    for (const Point p : {Point{55, 95}, Point{95, 45}, Point{45, 5}, Point{5, 55}}) {
        EXPECT_TRUE(Inked(p.x, p.y)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(Inked(55, 93));  // between the first and the second
    EXPECT_TRUE(Inked(60, 90));   // the second's bottom-right side
}

TEST_F(FigureGenerators, BlocksFillTheGridCellsUnderTheDrag) {
    Replay("new 256 256\nset Shape blocks\nbrush color 0x0000FF\ndown left 100 100\n");
    ExpectPicture(Blank());  // the press alone paints nothing
    Replay("up left 100 100\ndrag 3 3 19 3 steps 4\n");
    ExpectPixels({{{96, 96}, kRed}, {{103, 103}, kRed}, {{104, 103}, kWhite},  // the release's cell
                  {{0, 0}, kRed}, {{23, 7}, kRed}, {{24, 7}, kWhite}, {{0, 8}, kWhite}});
}

TEST_F(FigureGenerators, BlocksOnAPictureSmallerThanTheGridPaintNothing) {
    Replay("new 20 40\nset Shape blocks\nbrush color 0x0000FF\ndrag 3 3 19 30\n");
    ExpectPicture(Blank());
}

TEST_F(FigureGenerators, BarsReachTheEdgesNearThemAndFillNothingUpwards) {
    Replay("set Shape bars\nbrush color 0x0000FF\ndrag 50 5 60 247\n");
    int red = 0;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 250; ++x) red += At(x, y) == kRed;
    EXPECT_EQ(red, 250 * 250);

    SetUpStartingPainting(canvas);
    Replay("set Shape bars\nbrush color 0x0000FF\ndrag 50 100 60 50\n");
    ExpectPicture(Blank());
    EXPECT_EQ(canvas.Canvas().GetPen().style, PenStyle::Solid);
}

TEST_F(FigureGenerators, BorderIsAsThickAsTheDragIsWideAndHigh) {
    Replay("set Shape border\nbrush color 0x0000FF\ndrag 0 0 10 20\n");
    ExpectPixels({{{9, 100}, kRed}, {{10, 100}, kWhite}, {{240, 100}, kRed}, {{239, 100}, kWhite},
                  {{100, 19}, kRed}, {{100, 20}, kWhite}, {{100, 230}, kRed}, {{100, 229}, kWhite}});
}

// Width 60, black pen, white press brush: 20 lines from 242 grey (255 less
// a twentieth) to black at the centre; the pen comes back as it was.
TEST_F(FigureGenerators, DecoBarShadesFromTheBrushColourOutsideToThePenColourInside) {
    Replay("set Shape decobar\npen width 60\ndrag 50 100 200 100\n");
    EXPECT_EQ(At(125, 100), kBlack);
    std::set<int> shades;
    int darkest = 255;
    for (int y = 60; y <= 140; ++y) {
        const int grey = RedOf(At(125, y));
        if (grey != 255) shades.insert(grey);
        if (y > 100) continue;
        EXPECT_LE(grey, darkest) << y;
        darkest = grey;
    }
    EXPECT_EQ(shades.size(), 20u);
    EXPECT_EQ(*shades.rbegin(), 242);
    EXPECT_EQ(canvas.Canvas().GetPen().width, 60);
    EXPECT_EQ(canvas.Canvas().GetPen().color, kBlack);
}

// A pen thinner than 30 still gives 10 rings, but the step is set by its own
// width: green and blue run 153 a ring past red and wrap in their low 8 bits.
TEST_F(FigureGenerators, DecoOvalKeepsTheLastRingsColourAndAClearBrush) {
    Replay("set Shape decooval\npen color 0x0000FF width 5\ndrag 40 40 200 160\n");
    EXPECT_EQ(canvas.Canvas().GetPen().color, RGB(255, 5, 5));
    EXPECT_EQ(canvas.Canvas().GetPen().width, 5);
    EXPECT_EQ(canvas.Canvas().GetBrush().style, BrushStyle::Clear);
    EXPECT_EQ(At(120, 100), kWhite);  // rings only
}

// A pen of width 0 (which only a whole pen handed to the surface can have)
// draws as one of width 1; the shading must not divide by it.
TEST_F(FigureGenerators, ShadedFiguresAtPenWidthZeroDrawAsAtWidthOne) {
    for (const char* tool : {"decobar", "decooval"}) {
        Bitmap byWidth[2];
        for (const int width : {0, 1}) {
            SetUpStartingPainting(canvas);
            canvas.Canvas().SetPen({RGB(255, 0, 0), width, PenStyle::Solid, PenMode::Copy});
            Replay(std::string("set Shape ") + tool + "\ndrag 40 40 200 160\n");
            byWidth[width] = canvas.Picture();
        }
        EXPECT_EQ(CountDifferences(byWidth[0], byWidth[1]), 0) << tool;
    }
}

TEST_F(FigureGenerators, WaveLinesAreFreehandStrokes) {
    const std::string stroke = "drag 10 10 120 80 steps 5\nmove 200 20\n";
    Replay("set Shape freehand\n" + stroke);
    const Bitmap freehand = canvas.Picture();
    for (const char* tool : {"waveline", "fastwaveline", "colorwaveline"}) {
        SetUpStartingPainting(canvas);
        Replay(std::string("set Shape ") + tool + "\n" + stroke);
        EXPECT_EQ(CountDifferences(canvas.Picture(), freehand), 0) << tool;
    }
}

TEST_F(FigureGenerators, BorderWaveLineDrawsItsPointReflectionThroughTheCentre) {
    Replay("set Shape borderwaveline\ndrag 10 10 50 10 steps 2\n");
    EXPECT_TRUE(Inked(30, 10));
    EXPECT_TRUE(Inked(220, 240));  // 250 - 30, 250 - 10
    EXPECT_FALSE(Inked(30, 240));
}

// Red pen of width 3 on white: the masked rim keeps all but red (cyan), the
// core where both lines fall is black.
TEST_F(FigureGenerators, DecoLineHasABlackCoreAndARimOfTheComplement) {
    Replay("set Shape decoline\npen color 0x0000FF width 3\ndrag 20 100 200 100 steps 4\n");
    ExpectPixels({{{100, 100}, kBlack}, {{100, 102}, RGB(0, 255, 255)}, {{100, 110}, kWhite}});
    EXPECT_EQ(canvas.Canvas().GetPen().width, 3);
    EXPECT_EQ(canvas.Canvas().GetPen().mode, PenMode::Copy);
}

}  // namespace
}  // namespace dotsmith
