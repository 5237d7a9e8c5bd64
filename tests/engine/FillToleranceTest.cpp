// The fill with a tolerance and the fill of every matching pixel, against a
// plain breadth-first fill written out here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "support/CanvasFixture.h"
#include "support/PixelArt.h"
#include "support/TestPictures.h"

namespace dotsmith {
namespace {

using testing::Same;

// Neither Blotches nor the squares below use this colour, so a pixel holding it was painted by the
// fill.
constexpr Colour kPaint = RGB(1, 2, 250);

// Blotches of a few nearby greys and reds with thin lines through them, so
// that every tolerance tried meets both connected and separate areas.
Bitmap Blotches(int w, int h) {
    Bitmap b(w, h);
    // A fixed linear congruential seed keeps the picture the same on every run, and seed >> 29
    // adds noise of 0 to 7.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Blocks of 5 x 4 pixels step 12 apart over six levels, so level runs from 0 to 67;
            // for example, x 10 and y 4 give (2 + 1) % 6 * 12 = 36 plus the noise.
            const int level = ((x / 5 + y / 4) % 6) * 12 + int(seed >> 29);
            // Diagonal red lines, where x + 2y is a multiple of 17, lie far from every grey and
            // cut the greys into separate areas.
            const bool line = (x + 2 * y) % 17 == 0;
            b.SetPixel(x, y, line ? RGB(200, 0, 0) : RGB(100 + level, 100 + level, 90 + level / 2));
        }
    }
    return b;
}

bool Near(Colour a, Colour b, int tolerance) {
    // The channels are compared one by one and the largest difference decides, so tolerance 3
    // joins (100,100,90) and (103,98,92).
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// The expected result, one pixel at a time.
Bitmap FilledByHand(Bitmap b, Point at, Colour key, FloodFillMode mode, FillMatch match) {
    const auto inArea = [&](const Bitmap& picture, int x, int y) {
        // In Surface mode the area is the pixels near the key; in Border mode it is the pixels not
        // near it, because there the key is the border colour.
        return Near(picture.Pixel(x, y), key, match.tolerance) == (mode == FloodFillMode::Surface);
    };
    // Membership is always read from this untouched copy, so painted pixels never change which
    // neighbours join.
    const Bitmap before = b;
    // A start outside the area paints nothing, even when everywhere is set.
    if (!inArea(before, at.x, at.y)) return b;
    std::vector<bool> seen(size_t(b.Width()) * size_t(b.Height()));
    std::deque<Point> todo{at};
    seen[size_t(at.y) * size_t(b.Width()) + size_t(at.x)] = true;
    while (!todo.empty()) {
        const Point p = todo.front();
        todo.pop_front();
        b.SetPixel(p.x, p.y, kPaint);
        // Only the four side neighbours count, so pixels that touch at a corner never join.
        for (const Point q : {Point{p.x - 1, p.y}, Point{p.x + 1, p.y}, Point{p.x, p.y - 1}, Point{p.x, p.y + 1}}) {
            if (!before.Contains(q.x, q.y) || !inArea(before, q.x, q.y)) continue;
            const size_t index = size_t(q.y) * size_t(b.Width()) + size_t(q.x);
            if (!seen[index]) {
                seen[index] = true;
                todo.push_back(q);
            }
        }
    }
    // Every matching pixel in the picture is painted as well, whether or not it connects to the
    // start.
    if (match.everywhere) {
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (inArea(before, x, y)) b.SetPixel(x, y, kPaint);
    }
    return b;
}

TEST(FillTolerance, EachToleranceFillsAsTheFillByHand) {
    const Bitmap picture = Blotches(97, 61);
    const Point at{40, 30};
    for (const FloodFillMode mode : {FloodFillMode::Surface, FloodFillMode::Border}) {
        // In Border mode the key is the red of the lines, so the fill spreads over the greys until
        // it meets those lines.
        const Colour key = mode == FloodFillMode::Surface ? picture.Pixel(at.x, at.y) : RGB(200, 0, 0);
        for (const int tolerance : {0, 1, 3, 12, 40, 254, 255}) {
            for (const bool everywhere : {false, true}) {
                const FillMatch match{tolerance, everywhere};
                Bitmap filled = picture;
                Surface s(filled);
                s.SetBrushColor(kPaint);
                s.FloodFill(at.x, at.y, key, mode, match);
                EXPECT_TRUE(Same(filled, FilledByHand(picture, at, key, mode, match)))
                    << "border " << (mode == FloodFillMode::Border) << " tolerance " << tolerance
                    << " everywhere " << everywhere;
            }
        }
    }
}

TEST(FillTolerance, ToleranceZeroIsTheExactFillAndTheFullRangeFillsAll) {
    const Bitmap picture = Blotches(64, 48);
    Bitmap exact = picture, zero = picture, all = picture;
    Surface exactSurface(exact), zeroSurface(zero), allSurface(all);
    for (Surface* s : {&exactSurface, &zeroSurface, &allSurface}) s->SetBrushColor(kPaint);
    exactSurface.FloodFill(10, 10, picture.Pixel(10, 10), FloodFillMode::Surface);
    zeroSurface.FloodFill(10, 10, picture.Pixel(10, 10), FloodFillMode::Surface, {.tolerance = 0});
    // A channel can differ by at most 255, so every pixel matches and the whole picture takes the
    // paint.
    allSurface.FloodFill(10, 10, picture.Pixel(10, 10), FloodFillMode::Surface, {.tolerance = 255});
    EXPECT_TRUE(Same(exact, zero));
    EXPECT_EQ(exact.DirtyRect(), zero.DirtyRect());
    Bitmap painted;
    // The expected result is a picture of the same size filled entirely with the paint.
    painted.SetSize(64, 48, kPaint);
    EXPECT_TRUE(Same(all, painted));
}

// Near colours that touch only at corners stay apart, as the exact fill's do.
TEST(FillTolerance, NoLeakThroughDiagonalGaps) {
    const std::map<Colour, char> legend = {{RGB(10, 10, 10), 'a'}, {RGB(14, 14, 14), 'b'}, {kPaint, '*'}};
    Bitmap b(5, 3);
    const std::vector<std::string> art = {"aa.b.", "..b.b", "b.b.a"};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const char c = art[size_t(y)][size_t(x)];
            if (c != '.') b.SetPixel(x, y, c == 'a' ? RGB(10, 10, 10) : RGB(14, 14, 14));
        }
    }
    Surface s(b);
    s.SetBrushColor(kPaint);
    // 14 lies within 10 of 10, but the b at (2,1) meets the a at (1,0) only at a corner, so the
    // expected art paints just the two a's.
    s.FloodFill(0, 0, RGB(10, 10, 10), FloodFillMode::Surface, {.tolerance = 10});
    EXPECT_EQ(testing::PixelArt(b, legend), (std::vector<std::string>{"**.b.", "..b.b", "b.b.a"}));
}

class FillTool : public testing::CanvasFixture {
protected:
    // Two black squares apart on white, the left one clicked.
    void TwoSquares() {
        Surface s(canvas.Picture());
        s.SetBrushColor(kBlack);
        // There are three black squares, and the third holds one dark grey pixel at (75,15), 30
        // from black in every channel.
        s.FillRect({10, 10, 20, 20});
        s.FillRect({40, 10, 50, 20});
        s.FillRect({70, 10, 80, 20});
        canvas.Picture().SetPixel(75, 15, RGB(30, 30, 30));
        // The checks below expect this brush colour to show as pure red.
        Replay("set Shape floodfill\nbrush color 0x0000FF style solid\n");
    }
};

TEST_F(FillTool, ShiftOrTheSwitchFillsEveryMatchWithinTheTolerance) {
    struct Case {
        std::string setting;
        std::string keys;
        bool secondFilled;
        bool nearPixelFilled;
    };
    // Shift or FillEveryMatch reaches the other squares; the grey pixel joins only when every
    // match is filled at tolerance 30 or more, so 30 catches it and 29 does not.
    for (const Case& c : {Case{"", "", false, false}, Case{"", "shift", true, false},
                          Case{"set FillEveryMatch true\n", "", true, false},
                          Case{"set FillTolerance 30\n", "shift", true, true},
                          Case{"set FillTolerance 29\nset FillEveryMatch true\n", "", true, false}}) {
        SetUpStartingPainting(canvas);
        // Both settings are reset before each case, so that every case starts from tolerance 0 and
        // a single-area fill, whatever the case before it set.
        canvas.FillTolerance = 0;
        canvas.FillEveryMatch = false;
        TwoSquares();
        Replay(c.setting + "down left 15 15\nup left 15 15 " + c.keys + "\n");
        SCOPED_TRACE(c.setting + c.keys);
        EXPECT_EQ(canvas.Picture().Pixel(15, 15), RGB(255, 0, 0));
        EXPECT_EQ(canvas.Picture().Pixel(45, 15) == RGB(255, 0, 0), c.secondFilled);
        EXPECT_EQ(canvas.Picture().Pixel(75, 15) == RGB(255, 0, 0), c.nearPixelFilled);
        // The white background stays white, because it is far from black at every tolerance tried
        // here.
        EXPECT_EQ(canvas.Picture().Pixel(5, 5), kWhite);
    }
}

}  // namespace
}  // namespace dotsmith
