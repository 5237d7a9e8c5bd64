#include <gtest/gtest.h>

#include <string>

#include "canvas/tools/GradientLines.h"
#include "support/BrushPictures.h"

namespace dotsmith {
namespace {

constexpr Colour kRed = RGB(255, 0, 0);
constexpr Colour kGreen = RGB(0, 255, 0);
constexpr Colour kBlue = RGB(0, 0, 255);

class GradientFigures : public testing::BrushFixture {
protected:
    Colour At(int x, int y) const { return canvas.Picture().Pixel(x, y); }
    int Grey(int x, int y) const { return RedOf(At(x, y)); }
    // The first and last column of row y that are not white, or {-1, -1}.
    std::pair<int, int> InkedRun(int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < canvas.Width(); ++x) {
            if (At(x, y) == kWhite) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
    bool InkedBetween(int y, int x1, int x2) const {
        for (int x = x1; x <= x2; ++x)
            if (At(x, y) != kWhite) return true;
        return false;
    }
    bool HasPureBlack() const {
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                if (At(x, y) == kBlack) return true;
        return false;
    }
};

// The midpoint steps as written, one gradient line per step, each step's
// line drawn even where the next step widens it: what GradientEllipse must
// give while drawing each row only at its widest.
void StepByStepEllipse(Bitmap& b, int cx, int rx, int cy, int ry, Colour a, Colour c) {
    int64_t x = 0, y = ry, a2 = 2 * int64_t(rx) * rx, b2 = 2 * int64_t(ry) * ry, dx = 1, dy = a2 * ry - 1;
    int64_t err = dy / 2;
    while (y >= 0) {
        GradientRow(b, int(cy + y), int(cx - x), int(cx + x), a, c);
        GradientRow(b, int(cy - y), int(cx - x), int(cx + x), a, c);
        if (err >= 0) {
            dx += b2;
            err -= dx + 1;
            ++x;
        }
        if (err < 0) {
            dy -= a2;
            err += dy - 1;
            --y;
        }
    }
}

TEST(GradientEllipseTest, WidestLineOfEachRowGivesTheStepwiseResult) {
    struct Radii {
        int rx, ry;
    };
    for (const Radii r : {Radii{0, 0}, Radii{1, 1}, Radii{30, 12}, Radii{7, 40}, Radii{25, 25}, Radii{20, 0}}) {
        Bitmap expected(90, 90), drawn(90, 90);
        StepByStepEllipse(expected, 44, r.rx, 44, r.ry, RGB(10, 200, 30), RGB(250, 0, 90));
        GradientEllipse(drawn, 44, r.rx, 44, r.ry, RGB(10, 200, 30), RGB(250, 0, 90));
        EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << r.rx << " x " << r.ry;
    }
}

TEST(GradientEllipseTest, ZeroRadiiWriteOnePixel) {
    Bitmap b(9, 9);
    GradientEllipse(b, 4, 0, 4, 0, kRed, kBlue);
    EXPECT_EQ(b.Pixel(4, 4), kRed);
    EXPECT_EQ(b.Pixel(3, 4), RGB(255, 191, 191));  // smoothed beside it
    EXPECT_EQ(b.Pixel(4, 3), kWhite);
    EXPECT_EQ(b.Pixel(4, 5), kWhite);
}

// Black pen, white brush: the middle row runs from nearly black at its
// left end (black + s, s = 2.55) to white at its right end.
TEST_F(GradientFigures, InterSphereRowsRunFromPenToBrush) {
    Replay("new 140 100\nbrush color 0xFFFFFF\nset Shape intersphere\ndrag 20 20 120 80\n");
    EXPECT_EQ(Grey(20, 50), 3);
    EXPECT_EQ(Grey(70, 50), 130);
    EXPECT_EQ(At(120, 50), kWhite);
    for (int x = 21; x <= 120; ++x) EXPECT_LE(Grey(x - 1, 50), Grey(x, 50)) << x;
    for (int x = 41; x <= 100; ++x) EXPECT_LE(Grey(x - 1, 30), Grey(x, 30)) << x;
}

TEST_F(GradientFigures, SpheresDrawNothingForAFlatBox) {
    for (const char* tool : {"intersphere", "multisphere", "wavesphere"}) {
        Replay(std::string("new 100 80\npen color 0xFFFFFF\nset Shape ") + tool + "\ndrag 10 10 90 10\n");
        EXPECT_EQ(CountDifferences(canvas.Picture(), Blank()), 0) << tool;
    }
}

// 200 x 50: hw 100, hh 25, so n = 3 discs of cell 66 along the row, radius 33,
// centred at L + 33, L + 99 and L + 165 on the middle row.
TEST_F(GradientFigures, MultiSphereCentresAndRadii) {
    Replay("new 260 120\nbrush color 0xFFFFFF\nset Shape multisphere\ndrag 20 30 220 80\n");
    for (const int centre : {53, 119, 185}) {
        EXPECT_LT(Grey(centre - 33, 55), 10) << centre;   // the left end: black + s
        EXPECT_NEAR(Grey(centre, 55), 128, 6) << centre;  // half way
        EXPECT_EQ(At(centre, 55 - 34), kWhite) << centre;   // radius 33 up
        EXPECT_NE(At(centre, 55 - 33), kWhite) << centre;
    }
    EXPECT_EQ(Grey(185 + 33, 55), 255);  // the last disc's right end
    EXPECT_FALSE(HasPureBlack());        // the band is erased
}

// The other three set discs of four fifths of half a cell (26 here) and
// place them the same distance into each cell.
TEST_F(GradientFigures, DropletAndWaveSpheresSizeTheirDiscs) {
    struct Case {
        const char* tool;
        int radii[3];
    };
    const Case cases[] = {
        {"dropletsphere", {26, 26, 26}},
        {"wavesphere", {24, 3, 21}},        // m |sin((t c + m) pi / len - pi / 2)|
        {"risingwavesphere", {10, 26, 16}},  // m |sin((t c + m) pi / len)|
    };
    for (const Case& c : cases) {
        Replay(std::string("new 260 120\nbrush color 0xFFFFFF\nset Shape ") + c.tool + "\ndrag 20 30 220 80\n");
        for (int t = 0; t < 3; ++t) {
            const int centre = 20 + t * 66 + 26;
            const int r = c.radii[t];
            EXPECT_TRUE(InkedBetween(55 - r, centre - r, centre + r)) << c.tool << " " << t;
            EXPECT_FALSE(InkedBetween(55 - r - 1, centre - r, centre + r)) << c.tool << " " << t;
        }
        EXPECT_FALSE(HasPureBlack()) << c.tool;
    }
}

// A vertical box sets its discs down the column; a box with equal halves
// (which fit no disc by the count) gets one.
TEST_F(GradientFigures, DiscRowsFollowTheLongerSide) {
    Replay("new 120 260\nbrush color 0xFFFFFF\nset Shape multisphere\ndrag 30 20 80 220\n");
    for (const int centre : {53, 119, 185}) EXPECT_NEAR(Grey(55, centre), 128, 6) << centre;

    Replay("new 120 120\nbrush color 0x0000FF\nset Shape multisphere\ndrag 20 20 80 80\n");
    EXPECT_NEAR(Grey(50, 50), 128, 6);
    EXPECT_EQ(InkedRun(50), (std::pair<int, int>{19, 81}));  // 20 .. 80 and a smoothed pixel each side
}

TEST_F(GradientFigures, SphereColoursWithAltComeFromThePainting) {
    Replay("new 100 80\nset Shape intersphere\n");
    canvas.Picture().SetPixel(10, 10, kRed);
    canvas.Picture().SetPixel(90, 70, kBlue);
    Replay("down left 10 10\nmove 90 70\nup left 90 70 alt\n");
    EXPECT_EQ(At(10, 40), RGB(252, 0, 3));  // red + s, s = (blue - red) / 80
    EXPECT_EQ(At(88, 40), RGB(3, 0, 252));
}

// Red, green, blue and white corners keep their colours; the inside is the
// truncated bilinear blend. A white pen's band changes no pixel.
TEST_F(GradientFigures, InterRectKeepsEachCorner) {
    const auto corners = [this](int right, int bottom) {
        Replay("new 60 50\npen color 0xFFFFFF\n");
        canvas.Picture().SetPixel(10, 10, kRed);
        canvas.Picture().SetPixel(right, 10, kGreen);
        canvas.Picture().SetPixel(10, bottom, kBlue);
        canvas.Picture().SetPixel(right, bottom, kWhite);
        Replay("set Shape interprect\ndrag 10 10 " + std::to_string(right) + " " + std::to_string(bottom) + "\n");
    };
    corners(42, 26);  // 32 x 16: the 20-bit steps are exact
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(42, 10), kGreen);
    EXPECT_EQ(At(10, 26), kBlue);
    EXPECT_EQ(At(42, 26), kWhite);
    EXPECT_EQ(At(26, 18), RGB(127, 127, 127));
    EXPECT_EQ(At(9, 18), kWhite);
    // Over 30 x 20 the steps 2^20 div 30 and 2^20 div 20 are truncated and
    // the far side falls short by one.
    corners(40, 30);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(40, 10), RGB(0, 254, 0));
    EXPECT_EQ(At(10, 30), RGB(0, 0, 254));
}

TEST_F(GradientFigures, InterRectAndInterColumnNeedTheWholeBoxInside) {
    for (const char* tool : {"interprect", "intercolumn"}) {
        Replay(std::string("new 60 50\npen color 0xFFFFFF\nset Shape ") + tool + "\ndrag 10 10 70 30\n");
        EXPECT_EQ(CountDifferences(canvas.Picture(), Blank()), 0) << tool;
    }
}

// Every row of the box runs from the top-left colour to the bottom-right one.
TEST_F(GradientFigures, InterColumnDrawsIdenticalRows) {
    Replay("new 60 50\npen color 0xFFFFFF\n");
    canvas.Picture().SetPixel(10, 5, kRed);
    canvas.Picture().SetPixel(50, 40, kBlue);
    Replay("set Shape intercolumn\ndrag 50 40 10 5\n");
    for (int y = 5; y <= 40; ++y) {
        for (int x = 10; x <= 50; ++x) EXPECT_EQ(At(x, y), At(x, 5)) << x << "," << y;
    }
    EXPECT_EQ(At(10, 20), RGB(249, 0, 6));  // red + s, s = 255 / 40
    EXPECT_EQ(At(50, 20), RGB(0, 0, 255));
}

}  // namespace
}  // namespace dotsmith
