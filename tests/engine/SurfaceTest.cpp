/*
 * Checks the Surface drawing rules one at a time on small bitmaps: the pixels lines and boxes
 * cover, dash patterns and their phase, wide and inside-frame pens, hatch alignment, raster modes,
 * even-odd polygon fill, clipping of huge coordinates, dirty-rectangle tracking and resizing. Most
 * tests draw through a Surface onto a fresh white Bitmap and compare PixelArt rows. The expected
 * rows use '.' for untouched white, '#' for black, and the kLegend letters for red and green.
 * Filled supplies a coloured starting bitmap whose modified flag and dirty rectangle are already
 * cleared, so later checks see only the test's own writes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "surface/Surface.h"
#include "support/PixelArt.h"

namespace dotsmith {
namespace {

using Rows = std::vector<std::string>;
using testing::PixelArt;

constexpr Colour kRed = RGB(255, 0, 0);
constexpr Colour kGreen = RGB(0, 255, 0);
// Lets PixelArt show the two test colours as the letters r and g.
const std::map<Colour, char> kLegend = {{kRed, 'r'}, {kGreen, 'g'}};

Bitmap Filled(int w, int h, Colour c) {
    Bitmap b(w, h);
    Surface s(b);
    s.SetBrushColor(c);
    s.FillRect(b.Bounds());
    // Clearing both the flag and the pending dirty area keeps the setup fill out of any later
    // Modified or DirtyRect check.
    b.SetModified(false);
    b.TakeDirtyRect();
    return b;
}

TEST(Surface, BrushColourMakesAClearBrushSolid) {
    Bitmap b(4, 4);
    Surface s(b);
    s.SetBrushStyle(BrushStyle::Clear);
    s.SetBrushColor(RGB(255, 0, 0));
    // A colour given to a clear brush makes it solid, but a hatched brush keeps its hatch and only
    // changes colour.
    EXPECT_EQ(s.GetBrush().style, BrushStyle::Solid);
    s.SetBrushStyle(BrushStyle::Cross);
    s.SetBrushColor(kBlack);
    EXPECT_EQ(s.GetBrush().style, BrushStyle::Cross);
}

TEST(Surface, LineToLeavesOutTheEndPixelAndMovesThePen) {
    Bitmap b(9, 7);
    Surface s(b);
    s.MoveTo(1, 1);
    // The pen position moves to (7, 4), yet row 4 of the expected art has no pixel at x = 7,
    // because the end pixel is left out.
    s.LineTo(7, 4);
    EXPECT_EQ(s.PenPos(), (Point{7, 4}));
    s.MoveTo(7, 1);
    s.LineTo(5, 6);
    s.LineTo(5, 6);  // nothing: a line of no length
    EXPECT_EQ(PixelArt(b), (Rows{
                          ".........",
                          ".#.....#.",
                          "..##...#.",
                          "....###..",
                          "......#..",
                          ".....#...",
                          ".........",
                      }));
}

TEST(Surface, RectangleLeavesOutRightAndBottomEdgesWithCornersInAnyOrder) {
    Bitmap b(8, 6);
    Surface s(b);
    s.SetBrushColor(kRed);
    // Corners given right-to-left and bottom-to-top are reordered to (1, 1)–(5, 4). The outline
    // covers x 1..4 and y 1..3, and the red fill only the inside pixels (2..3, 2).
    s.Rectangle(5, 4, 1, 1);
    s.Rectangle(6, 1, 7, 2);  // one pixel box: a dot
    s.Rectangle(6, 3, 6, 6);  // no width: nothing
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{
                                   "........",
                                   ".####.#.",
                                   ".#rr#...",
                                   ".####...",
                                   "........",
                                   "........",
                               }));
}

TEST(Surface, WithAClearPenTheFillTakesTheWholeBox) {
    Bitmap b(6, 4);
    Surface s(b);
    s.SetPenStyle(PenStyle::Clear);
    s.SetBrushColor(kRed);
    // Without an outline the fill spans x 1..4 and y 1..2: the whole box minus its right and
    // bottom edges.
    s.Rectangle(1, 1, 5, 3);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"......", ".rrrr.", ".rrrr.", "......"}));
}

TEST(Surface, DashPatternsOfThinPens) {
    // Thin-pen patterns in pixels: Dash is 18 on and 6 off; Dot is 3 on and 3 off; DashDot is 9
    // on, 6 off, 3 on, 6 off; DashDotDot is 9 on, then 3 off and 3 on twice, then 3 off. Each row
    // repeats its pattern across all 48 pixels.
    const struct {
        PenStyle style;
        const char* row;
    } cases[] = {
        {PenStyle::Dash, "##################......##################......"},
        {PenStyle::Dot, "###...###...###...###...###...###...###...###..."},
        {PenStyle::DashDot, "#########......###......#########......###......"},
        {PenStyle::DashDotDot, "#########...###...###...#########...###...###..."},
    };
    for (const auto& c : cases) {
        Bitmap b(48, 1);
        Surface s(b);
        s.SetBrushStyle(BrushStyle::Clear);
        s.SetPenStyle(c.style);
        s.MoveTo(0, 0);
        // Ending at x = 48 draws pixels 0..47, the whole row, because the end pixel is excluded.
        s.LineTo(48, 0);
        EXPECT_EQ(PixelArt(b), Rows{c.row});
    }
}

TEST(Surface, TheDashPatternRunsOnAlongAPolyline) {
    Bitmap b(12, 9);
    Surface s(b);
    s.SetBrushStyle(BrushStyle::Clear);
    s.SetPenStyle(PenStyle::Dot);
    // The Dot pattern does not restart at corners. The first two legs draw x 0..10 on row 0,
    // eleven pixels, so the vertical leg starts at position 11 of the 6-pixel cycle, an off pixel.
    // (11, 0) stays white, y 1..3 are on, y 4..6 are off, and y 7 is on again.
    s.Polyline(std::vector<Point>{{0, 0}, {4, 0}, {11, 0}, {11, 8}});
    EXPECT_EQ(PixelArt(b), (Rows{
                          "###...###...",
                          "...........#",
                          "...........#",
                          "...........#",
                          "............",
                          "............",
                          "............",
                          "...........#",
                          "............",
                      }));
}

// Over green, the solid brush colours the 6-pixel gaps red, while the clear and cross-hatched
// brushes leave the green showing.
TEST(Surface, DashGapsTakeTheBrushOnlyWhenItIsSolid) {
    const struct {
        BrushStyle style;
        const char* row;
    } cases[] = {
        {BrushStyle::Solid, "#########rrrrrr###rrrrrr"},
        {BrushStyle::Clear, "#########gggggg###gggggg"},
        {BrushStyle::Cross, "#########gggggg###gggggg"},
    };
    for (const auto& c : cases) {
        Bitmap b = Filled(24, 1, kGreen);
        Surface s(b);
        s.SetBrushColor(kRed);
        s.SetBrushStyle(c.style);
        s.SetPenStyle(PenStyle::DashDot);
        s.MoveTo(0, 0);
        s.LineTo(24, 0);
        EXPECT_EQ(PixelArt(b, kLegend), Rows{c.row});
    }
}

// A width of 5 ignores the Dash style. The round caps reach 2 pixels past each end, so the line
// from x 3 to 10 spans x 1..12, including the end pixel a thin pen would leave out, and the caps
// trim the corners on rows 2 and 6.
TEST(Surface, WidePensDrawContinuousLinesWithRoundEnds) {
    Bitmap b(14, 9);
    Surface s(b);
    s.SetPenStyle(PenStyle::Dash);
    s.SetPenWidth(5);
    s.MoveTo(3, 4);
    s.LineTo(10, 4);
    EXPECT_EQ(PixelArt(b), (Rows{
                          "..............",
                          "..............",
                          "..##########..",
                          ".############.",
                          ".############.",
                          ".############.",
                          "..##########..",
                          "..............",
                          "..............",
                      }));
}

// Width 2 covers rows 2 and 3 instead of centring on row 2, and x 2..6 for a line from 2 to 5.
TEST(Surface, EvenWidthsSitHalfAPixelDownAndRight) {
    Bitmap b(9, 6);
    Surface s(b);
    s.SetPenWidth(2);
    s.MoveTo(2, 2);
    s.LineTo(5, 2);
    EXPECT_EQ(PixelArt(b), (Rows{".........", ".........", "..#####..", "..#####..", ".........", "........."}));
}

// Whatever the width, an inside-frame outline touches every side of its box
// and never leaves it; a plain wide pen reaches outside.
TEST(Surface, InsideFrameKeepsWideOutlinesInsideTheBox) {
    // With box {3, 4, 21, 15} the outline must stay within x 3..20 and y 4..14, even at widths up
    // to 15, more than the box's 11-pixel height.
    const Rect box{3, 4, 21, 15};
    const struct {
        const char* name;
        void (*draw)(Surface&, const Rect&);
    } figures[] = {
        {"rectangle", [](Surface& s, const Rect& r) { s.Rectangle(r.left, r.top, r.right, r.bottom); }},
        {"ellipse", [](Surface& s, const Rect& r) { s.Ellipse(r.left, r.top, r.right, r.bottom); }},
        {"round rectangle", [](Surface& s, const Rect& r) { s.RoundRect(r.left, r.top, r.right, r.bottom, 8, 6); }},
        {"chord", [](Surface& s, const Rect& r) { s.Chord(r.left, r.top, r.right, r.bottom, 0, 0, 0, 20); }},
        {"pie", [](Surface& s, const Rect& r) { s.Pie(r.left, r.top, r.right, r.bottom, 30, 10, 0, 0); }},
    };
    for (const auto& figure : figures) {
        for (int width = 2; width <= 15; ++width) {
            SCOPED_TRACE(std::string(figure.name) + " width " + std::to_string(width));
            Bitmap b(24, 19);
            Surface s(b);
            s.SetBrushStyle(BrushStyle::Clear);
            s.SetPenWidth(width);
            s.SetPenStyle(PenStyle::InsideFrame);
            figure.draw(s, box);
            Rect painted{};
            for (int y = 0; y < b.Height(); ++y)
                for (int x = 0; x < b.Width(); ++x)
                    if (b.Pixel(x, y) != kWhite) painted = Union(painted, {x, y, x + 1, y + 1});
            // The function pointers pick out entries 0 and 1, the rectangle and the ellipse, which
            // reach all four sides, so their painted bounds must equal the box; the round
            // rectangle, chord and pie need only stay inside it.
            if (figure.draw == figures[0].draw || figure.draw == figures[1].draw) {
                EXPECT_EQ(painted, box);
            } else {
                EXPECT_EQ(Intersection(painted, box), painted);
            }
        }
    }
    // A plain width-4 pen is centred on the outline, with the extra pixel down and right. The
    // dirty area starts one pixel outside the box at (2, 3) and ends two pixels past the last
    // outline pixels 20 and 14, that is exclusive 23 and 17.
    Bitmap b(24, 19);
    Surface s(b);
    s.SetPenWidth(4);
    s.Rectangle(box.left, box.top, box.right, box.bottom);
    EXPECT_EQ(b.DirtyRect(), (Rect{2, 3, 23, 17}));
}

TEST(Surface, HatchesAreAlignedToTheBitmapAndLeaveTheirGapsAlone) {
    // Each hatch is an 8 by 8 tile anchored at the bitmap origin, and a sub-rectangle fill must
    // match the whole fill inside it and leave green outside. perTile counts red pixels in the
    // top-left tile: Cross has 15 because its lines share one pixel, and DiagCross 16 because its
    // diagonals share none there.
    const struct {
        BrushStyle style;
        int perTile;  // painted pixels per 8 x 8 tile
        bool (*onLine)(int x, int y, int x0, int y0);  // given one painted pixel (x0, y0)
    } cases[] = {
        {BrushStyle::Horizontal, 8, [](int, int y, int, int y0) { return (y - y0) % 8 == 0; }},
        {BrushStyle::Vertical, 8, [](int x, int, int x0, int) { return (x - x0) % 8 == 0; }},
        {BrushStyle::FDiagonal, 8, [](int x, int y, int x0, int y0) { return ((x - y) - (x0 - y0)) % 8 == 0; }},
        {BrushStyle::BDiagonal, 8, [](int x, int y, int x0, int y0) { return ((x + y) - (x0 + y0)) % 8 == 0; }},
        {BrushStyle::Cross, 15, nullptr},
        {BrushStyle::DiagCross, 16, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        Bitmap whole = Filled(24, 24, kGreen);
        Bitmap part = Filled(24, 24, kGreen);
        Surface ws(whole), ps(part);
        for (Surface* s : {&ws, &ps}) {
            s->SetBrushColor(kRed);
            s->SetBrushStyle(c.style);
        }
        ws.FillRect(whole.Bounds());
        // The part starts at (5, 3), off any tile boundary, so a pattern anchored to the fill
        // rectangle rather than the bitmap would differ from the whole fill.
        ps.FillRect({5, 3, 19, 21});
        int painted = 0, x0 = -1, y0 = -1;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const bool inPart = x >= 5 && x < 19 && y >= 3 && y < 21;
                EXPECT_EQ(part.Pixel(x, y), inPart ? whole.Pixel(x, y) : kGreen);
                // Every pixel equals the one at the same place in the top-left tile, so the
                // pattern repeats every 8 pixels in both directions.
                EXPECT_EQ(whole.Pixel(x, y), whole.Pixel(x % 8, y % 8));
                if (whole.Pixel(x, y) != kRed) continue;
                // The first red pixel in raster order anchors the onLine checks. Differences from
                // it can be negative, and C++ % then gives a negative or zero remainder, so the ==
                // 0 test still holds.
                if (x0 < 0) x0 = x, y0 = y;
                if (x < 8 && y < 8) ++painted;
                if (c.onLine) {
                    EXPECT_TRUE(c.onLine(x, y, x0, y0));
                }
            }
        }
        EXPECT_EQ(painted, c.perTile);
    }
}

TEST(Surface, PenModesApplyToOutlineAndFillAlike) {
    // Worked values: not-xor gives ~(picture ^ ink) = ~(5A, 5A, CC) = (A5, A5, 33), and
    // mask-not-pen gives picture & ~ink = (55, AA, FF) & (F0, 0F, CC) = (50, 0A, CC).
    const Colour picture = RGB(0x55, 0xAA, 0xFF), ink = RGB(0x0F, 0xF0, 0x33);
    const struct {
        PenMode mode;
        Colour expected;
    } cases[] = {
        {PenMode::Copy, ink},
        {PenMode::NotXor, RGB(0xA5, 0xA5, 0x33)},
        {PenMode::MaskNotPen, RGB(0x50, 0x0A, 0xCC)},
    };
    for (const auto& c : cases) {
        Bitmap b = Filled(5, 5, picture);
        Surface s(b);
        s.SetPenColor(ink);
        s.SetBrushColor(ink);
        s.SetPenMode(c.mode);
        s.Rectangle(0, 0, 4, 4);
        EXPECT_EQ(b.Pixel(0, 0), c.expected);  // outline
        EXPECT_EQ(b.Pixel(1, 1), c.expected);  // fill
        // (4, 4) lies on the excluded right and bottom edges, so it keeps the picture colour in
        // every mode.
        EXPECT_EQ(b.Pixel(4, 4), picture);
    }
}

TEST(Surface, PolygonsFillEvenOddInsideTheirEdges) {
    Bitmap b(11, 10);
    Surface s(b);
    s.SetPenStyle(PenStyle::Clear);
    s.SetBrushColor(kRed);
    // Like Rectangle, the polygon fill leaves out the right and bottom edges, covering x 1..4 and
    // y 1..3.
    s.Polygon(std::vector<Point>{{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    s.Polygon(std::vector<Point>{{6, 5}, {10, 9}, {6, 9}, {10, 5}});  // a bow tie
    // In the bow tie, row 7, where the two edges cross at (8, 7), gets no fill, and the bottom
    // edge row 9 is left out.
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{
                                   "...........",
                                   ".rrrr......",
                                   ".rrrr......",
                                   ".rrrr......",
                                   "...........",
                                   "......rrrr.",
                                   ".......rr..",
                                   "...........",
                                   ".......rr..",
                                   "...........",
                               }));
    Bitmap star(40, 40);
    Surface ss(star);
    ss.SetBrushColor(kRed);
    ss.Polygon(std::vector<Point>{{20, 1}, {31, 36}, {2, 13}, {38, 13}, {8, 36}});
    EXPECT_EQ(star.Pixel(20, 20), kWhite);  // the pentagon in the middle is crossed twice
    EXPECT_EQ(star.Pixel(20, 8), kRed);     // the top point once
    // (20, 1) is the star's top vertex, so it takes the default black pen rather than the red
    // fill.
    EXPECT_EQ(star.Pixel(20, 1), kBlack);
}

TEST(Surface, FarAwayCoordinatesAreClippedWithoutLosingTheLine) {
    Bitmap b(30, 10);
    Surface s(b);
    // The horizontal line must light all of row 5, and the diagonal, exactly y = x over two
    // million pixels, every pixel (i, i); clipping must not shift either line.
    s.MoveTo(-1000000, 5);
    s.LineTo(1000000, 5);
    s.MoveTo(-1000000, -1000000);
    s.LineTo(1000000, 1000000);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) EXPECT_EQ(b.Pixel(x, y) == kBlack, y == 5 || x == y) << x << "," << y;

    // A clipped dashed line keeps the phase it has at that distance.
    Bitmap near(100, 1), far(1100, 1);
    // near starts 1000 pixels left of its bitmap and far at its own x = 0. Near's pixel x and
    // far's pixel x + 1000 are then the same distance along the line, so they must share the
    // DashDotDot phase, 1000 mod 24 = 16 into a cycle.
    for (Bitmap* bitmap : {&near, &far}) {
        Surface d(*bitmap);
        d.SetPenStyle(PenStyle::DashDotDot);
        d.MoveTo(bitmap == &near ? -1000 : 0, 0);
        d.LineTo(1100, 0);
    }
    for (int x = 0; x < 100; ++x) EXPECT_EQ(near.Pixel(x, 0), far.Pixel(x + 1000, 0)) << x;
}

TEST(Surface, HugeFiguresAroundTheBitmapDrawOnlyWhatShows) {
    Bitmap b(20, 20);
    Surface s(b);
    s.SetBrushColor(kRed);
    s.Ellipse(-1000000, -1000000, 1000000, 1000000);
    s.RoundRect(-3000000, -2000000, 2000000, 1000000, 900000, 900000);
    // Together the ellipse, round rectangle and pie must leave every pixel red, with their fills
    // computed from coordinates a million pixels away.
    s.Pie(-3000000, -3000000, 1000000, 1000000, -1000000, -3000000, 1000000, -1000000);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(b.Pixel(x, y), kRed);
    // The full range of coordinates neither overflows nor hangs.
    s.SetPenStyle(PenStyle::Dot);
    s.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    s.Chord(INT_MIN, 0, INT_MAX, 19, INT_MAX, INT_MIN, INT_MIN, INT_MAX);
    s.Arc(INT_MIN, INT_MIN, INT_MAX, 10, 0, 0, 0, 0);
    s.Rectangle(INT_MIN, 5, INT_MAX, INT_MAX);
    s.Polygon(std::vector<Point>{{INT_MIN, INT_MIN}, {INT_MAX, 3}, {2, INT_MAX}});
    s.PolyBezier(std::vector<Point>{{INT_MIN, 0}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, 0}});
    // As the wide dashed pen test shows, a wide pen draws continuously. The width-7 polyline's
    // first leg lies exactly on y = x, so it paints (5, 5) black whatever the Dot phase.
    s.SetPenWidth(7);
    s.Polyline(std::vector<Point>{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, 7}});
    EXPECT_EQ(b.Pixel(5, 5), kBlack);
}

TEST(Surface, WritesMarkExactlyTheTouchedArea) {
    Bitmap b(30, 10);
    Surface s(b);
    // A solid-brush rectangle's dirty area is exactly its box, right and bottom edges excluded.
    s.Rectangle(2, 3, 6, 8);
    EXPECT_EQ(b.TakeDirtyRect(), (Rect{2, 3, 6, 8}));
    s.SetBrushStyle(BrushStyle::Clear);
    s.SetPenStyle(PenStyle::Dash);
    s.MoveTo(0, 9);
    s.LineTo(20, 9);  // 18 pixels on, then a gap left alone
    EXPECT_EQ(b.TakeDirtyRect(), (Rect{0, 9, 18, 10}));
    b.SetModified(false);
    // Everything below lies off the bitmap: the ellipse starts at x 40 of a 30-wide bitmap and the
    // line runs on row -1. Neither the modified flag nor the dirty rectangle may change.
    s.Ellipse(40, 0, 50, 10);
    s.MoveTo(-5, -1);
    s.LineTo(40, -1);
    EXPECT_FALSE(b.Modified());
    EXPECT_TRUE(b.DirtyRect().IsEmpty());
}

TEST(Surface, SetSizeKeepsTheTopLeftAndPaintsTheAddedAreaWithTheBrush) {
    Bitmap b(3, 2);
    b.SetPixel(0, 0, kBlack);
    Surface s(b);
    s.SetBrushColor(kRed);
    // Growing from 3 × 2 to 5 × 3 keeps the old pixels at the top left and fills the new right
    // columns and bottom row with the red brush.
    s.SetSize(5, 3);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"#..rr", "...rr", "rrrrr"}));
    s.SetBrushStyle(BrushStyle::Clear);
    // Shrinking crops from the right and bottom; the one new row stays white because the brush is
    // clear.
    s.SetSize(2, 4);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"#.", "..", "rr", ".."}));
    s.SetBrushColor(kRed);
    s.SetBrushStyle(BrushStyle::Vertical);
    // The vertical hatch is anchored to the bitmap, not to the added area, so its only line in the
    // new columns x 2..9 falls at x = 8.
    s.SetSize(10, 4);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"#.......r.", "........r.", "rr......r.", "........r."}));
}

}  // namespace
}  // namespace dotsmith
