// Ellipses and the figures built on them, and Bézier curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "surface/Surface.h"
#include "support/PixelArt.h"

namespace dotsmith {
namespace {

using Rows = std::vector<std::string>;
using testing::PixelArt;

constexpr Colour kRed = RGB(255, 0, 0);
// Red marks the brush's fill; the default pen's outline prints as '#' and white as '.'.
const std::map<Colour, char> kLegend = {{kRed, 'r'}};

// Fills a w x h box exactly with a red-filled ellipse, so its art shows outline and interior
// apart.
Rows EllipseArt(int w, int h) {
    Bitmap b(w, h);
    Surface s(b);
    s.SetBrushColor(kRed);
    s.Ellipse(0, 0, w, h);
    return PixelArt(b, kLegend);
}

TEST(SurfaceEllipse, SmallBoxes) {
    // Boxes up to 2 pixels thin have no interior, so they are all outline.
    EXPECT_EQ(EllipseArt(1, 1), (Rows{"#"}));
    EXPECT_EQ(EllipseArt(2, 2), (Rows{"##", "##"}));
    EXPECT_EQ(EllipseArt(3, 3), (Rows{".#.", "#r#", ".#."}));
    EXPECT_EQ(EllipseArt(4, 4), (Rows{".##.", "#rr#", "#rr#", ".##."}));
    EXPECT_EQ(EllipseArt(5, 5), (Rows{".###.", "#rrr#", "#rrr#", "#rrr#", ".###."}));
    EXPECT_EQ(EllipseArt(1, 4), (Rows{"#", "#", "#", "#"}));
    EXPECT_EQ(EllipseArt(12, 2), (Rows{"############", "############"}));
    EXPECT_EQ(EllipseArt(10, 6), (Rows{
                                      "..######..",
                                      ".#rrrrrr#.",
                                      "#rrrrrrrr#",
                                      "#rrrrrrrr#",
                                      ".#rrrrrr#.",
                                      "..######..",
                                  }));
    EXPECT_EQ(EllipseArt(9, 9), (Rows{
                                    "...###...",
                                    ".##rrr##.",
                                    ".#rrrrr#.",
                                    "#rrrrrrr#",
                                    "#rrrrrrr#",
                                    "#rrrrrrr#",
                                    ".#rrrrr#.",
                                    ".##rrr##.",
                                    "...###...",
                                }));
}

// For every box up to 24 x 24: the ellipse fills its box edge to edge, is the
// same mirrored either way, a circle's the same transposed, every row is one
// run, and the outline is exactly the filled shape's border.
TEST(SurfaceEllipse, EveryBoxGivesASymmetricConvexShapeTouchingAllSides) {
    for (int w = 1; w <= 24; ++w) {
        for (int h = 1; h <= 24; ++h) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            const Rows art = EllipseArt(w, h);
            // Positions outside the box read as '.', so pixels on the box's edge count as border.
            const auto at = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < w && y < h ? art[size_t(y)][size_t(x)] : '.';
            };
            bool touches[4] = {};
            for (int y = 0; y < h; ++y) {
                const std::string& row = art[size_t(y)];
                const size_t first = row.find_first_not_of('.'), last = row.find_last_not_of('.');
                ASSERT_NE(first, std::string::npos);
                // The first '.' after the first inked pixel must come right after the last one, so
                // each row is one unbroken run.
                EXPECT_EQ(row.find('.', first), last + 1 == row.size() ? std::string::npos : last + 1);
                touches[0] |= first == 0;
                touches[1] |= last + 1 == size_t(w);
                for (int x = 0; x < w; ++x) {
                    EXPECT_EQ(at(x, y), at(w - 1 - x, y));
                    EXPECT_EQ(at(x, y), at(x, h - 1 - y));
                    if (w == h) {
                        EXPECT_EQ(at(x, y), at(y, x));
                    }
                    if (at(x, y) == '.') continue;
                    // A pixel is outline exactly when a side neighbour is outside the shape.
                    const bool border = at(x - 1, y) == '.' || at(x + 1, y) == '.' || at(x, y - 1) == '.' ||
                                        at(x, y + 1) == '.';
                    EXPECT_EQ(at(x, y), border ? '#' : 'r') << x << "," << y;
                }
            }
            // The top and bottom rows must contain outline, completing the four-side check.
            touches[2] = art.front().find('#') != std::string::npos;
            touches[3] = art.back().find('#') != std::string::npos;
            for (bool side : touches) EXPECT_TRUE(side);
        }
    }
}

TEST(SurfaceEllipse, RoundRectRunsFromRectangleToEllipseWithItsCorners) {
    const auto roundRect = [](int cw, int ch) {
        Bitmap b(14, 10);
        Surface s(b);
        s.SetBrushColor(kRed);
        s.RoundRect(1, 1, 13, 9, cw, ch);
        return b.Pixels();
    };
    Bitmap rectangle(14, 10), ellipse(14, 10);
    for (Bitmap* b : {&rectangle, &ellipse}) {
        Surface s(*b);
        s.SetBrushColor(kRed);
        if (b == &rectangle) s.Rectangle(1, 1, 13, 9);
        if (b == &ellipse) s.Ellipse(1, 1, 13, 9);
    }
    // Corners of 0 give the plain rectangle. Corners equal to the 12 x 8 box give the ellipse, and
    // larger ones, 40 x 40, give the same ellipse.
    EXPECT_EQ(roundRect(0, 0), rectangle.Pixels());
    EXPECT_EQ(roundRect(12, 8), ellipse.Pixels());
    EXPECT_EQ(roundRect(40, 40), ellipse.Pixels());

    // The corners are the quarters of the 8 x 6 ellipse, pulled apart.
    EXPECT_EQ(EllipseArt(8, 6), (Rows{
                                    "..####..",
                                    ".#rrrr#.",
                                    "#rrrrrr#",
                                    "#rrrrrr#",
                                    ".#rrrr#.",
                                    "..####..",
                                }));
    Bitmap b(14, 10);
    Surface s(b);
    s.SetBrushColor(kRed);
    // The 8 x 6 corners are the quarters of the ellipse above, joined by straight runs of outline
    // and filled between.
    s.RoundRect(0, 0, 14, 10, 8, 6);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{
                                        "..##########..",
                                        ".#rrrrrrrrrr#.",
                                        "#rrrrrrrrrrrr#",
                                        "#rrrrrrrrrrrr#",
                                        "#rrrrrrrrrrrr#",
                                        "#rrrrrrrrrrrr#",
                                        "#rrrrrrrrrrrr#",
                                        "#rrrrrrrrrrrr#",
                                        ".#rrrrrrrrrr#.",
                                        "..##########..",
                                    }));
}

// A 21 x 21 box centred on (10,10), with a red brush and the default black pen.
struct ArcBitmap {
    Bitmap bitmap{21, 21};
    Surface surface{bitmap};
    ArcBitmap() { surface.SetBrushColor(kRed); }
};

// Rays from the centre (10, 10) of the box (0, 0)-(21, 21).
constexpr Point kEast{20, 10}, kNorth{10, 0}, kWest{0, 10}, kSouth{10, 20};

// Lists the pixels of exactly colour c in row order.
std::vector<Point> PaintedPixels(const Bitmap& b, Colour c) {
    std::vector<Point> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) == c) out.push_back({x, y});
    return out;
}

TEST(SurfaceEllipse, ArcsRunCounterClockwiseFromTheStartRayToTheEndRay) {
    const struct {
        Point from, to;
        bool (*inside)(Point);
    } quarters[] = {
        {kEast, kNorth, [](Point p) { return p.x >= 10 && p.y <= 10; }},
        {kNorth, kWest, [](Point p) { return p.x <= 10 && p.y <= 10; }},
        {kWest, kSouth, [](Point p) { return p.x <= 10 && p.y >= 10; }},
        {kSouth, kEast, [](Point p) { return p.x >= 10 && p.y >= 10; }},
    };
    ArcBitmap all;
    for (const auto& q : quarters) {
        ArcBitmap one;
        // On screen y grows downward, so counter-clockwise from east to north is the upper-right
        // quarter.
        one.surface.Arc(0, 0, 21, 21, q.from.x, q.from.y, q.to.x, q.to.y);
        const std::vector<Point> pixels = PaintedPixels(one.bitmap, kBlack);
        EXPECT_GE(pixels.size(), 10u);
        for (Point p : pixels) EXPECT_TRUE(q.inside(p)) << p.x << "," << p.y;
        // The four quarters drawn together must give exactly the whole outline.
        all.surface.Arc(0, 0, 21, 21, q.from.x, q.from.y, q.to.x, q.to.y);
    }
    // Three quarters the other way round are the complement of one.
    ArcBitmap threeQuarters;
    threeQuarters.surface.Arc(0, 0, 21, 21, kNorth.x, kNorth.y, kEast.x, kEast.y);
    ArcBitmap whole, equalRays;
    whole.surface.SetBrushStyle(BrushStyle::Clear);
    whole.surface.Ellipse(0, 0, 21, 21);
    // Both rays point the same way from the centre, (5,-7) and (10,-14). An arc whose start and
    // end coincide is drawn as the whole outline.
    equalRays.surface.Arc(0, 0, 21, 21, 15, 3, 20, -4);  // both up and to the right, 5:7
    EXPECT_EQ(equalRays.bitmap.Pixels(), whole.bitmap.Pixels());
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            const bool onOutline = whole.bitmap.Pixel(x, y) == kBlack;
            EXPECT_EQ(all.bitmap.Pixel(x, y) == kBlack, onOutline);
            const bool firstQuarter = x >= 10 && y <= 10;
            // Pixels on the quarter's bounding axes are skipped, since either arc may include
            // them.
            if (onOutline && !(firstQuarter && (x == 10 || y == 10))) {
                EXPECT_EQ(threeQuarters.bitmap.Pixel(x, y) == kBlack, !firstQuarter) << x << "," << y;
            }
        }
    }
}

TEST(SurfaceEllipse, PieAndChordFillTheirSideOfTheArc) {
    ArcBitmap pie, chord;
    // Counter-clockwise from south to east is the lower-right quarter, filled inside its two
    // radii.
    pie.surface.Pie(0, 0, 21, 21, kSouth.x, kSouth.y, kEast.x, kEast.y);
    // Both rays sit at y = 7, and the arc runs counter-clockwise from east over the top to west.
    // The fill lies above the chord line y = 7.
    chord.surface.Chord(0, 0, 21, 21, kEast.x, kEast.y - 3, kWest.x, kWest.y - 3);
    const std::vector<Point> pieFill = PaintedPixels(pie.bitmap, kRed);
    const std::vector<Point> chordFill = PaintedPixels(chord.bitmap, kRed);
    EXPECT_GT(pieFill.size(), 50u);
    EXPECT_GT(chordFill.size(), 50u);
    for (Point p : pieFill) EXPECT_TRUE(p.x > 10 && p.y > 10) << p.x << "," << p.y;
    for (Point p : chordFill) EXPECT_LT(p.y, 7) << p.x << "," << p.y;
    // The radii and the chord close the figures.
    for (int i = 10; i < 20; ++i) {
        EXPECT_EQ(pie.bitmap.Pixel(10, i), kBlack);
        EXPECT_EQ(pie.bitmap.Pixel(i, 10), kBlack);
    }
    for (int x = 2; x < 19; ++x) EXPECT_EQ(chord.bitmap.Pixel(x, 7), kBlack) << x;
}

// Taken in order round the circle, the outline's pixels are on and off in
// threes; only where the pattern starts and ends again may a run differ.
TEST(SurfaceEllipse, ADottedOutlineAlternatesAlongTheCurve) {
    Bitmap solid(41, 41), dotted(41, 41);
    for (Bitmap* b : {&solid, &dotted}) {
        Surface s(*b);
        s.SetBrushStyle(BrushStyle::Clear);
        if (b == &dotted) s.SetPenStyle(PenStyle::Dot);
        s.Ellipse(0, 0, 41, 41);
    }
    std::vector<std::pair<double, bool>> round;
    for (Point p : PaintedPixels(solid, kBlack)) {
        // Angle about the centre (20,20), with y flipped so angles grow counter-clockwise on
        // screen; sorting by it walks the outline in order.
        round.push_back({std::atan2(20.0 - p.y, p.x - 20.0), dotted.Pixel(p.x, p.y) == kBlack});
    }
    std::sort(round.begin(), round.end());
    std::vector<int> runs{1};
    for (size_t i = 1; i < round.size(); ++i) {
        if (round[i].second == round[i - 1].second) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    // Runs other than three may appear only where the pattern wraps round; more than 30 runs
    // proves it alternates at all.
    const auto irregular = std::count_if(runs.begin(), runs.end(), [](int n) { return n != 3; });
    EXPECT_LE(irregular, 3) << "of " << runs.size() << " runs";
    EXPECT_GT(runs.size(), 30u);
}

TEST(SurfaceCurve, PolyBezierDrawsCubicSegmentsOfThreePointsEach) {
    Bitmap straight(12, 4), line(12, 4);
    // Four collinear points make one segment. The fifth point cannot start another, which needs
    // three more, so the result matches a straight line from (0,2) to (11,2).
    Surface(straight).PolyBezier(std::vector<Point>{{0, 2}, {3, 2}, {7, 2}, {11, 2}, {0, 0}});
    Surface l(line);
    l.MoveTo(0, 2);
    l.LineTo(11, 2);
    EXPECT_EQ(straight.Pixels(), line.Pixels());

    Bitmap nothing(12, 4);
    // Three points are too few for a segment, so nothing is drawn.
    Surface(nothing).PolyBezier(std::vector<Point>{{0, 0}, {5, 3}, {11, 0}});
    EXPECT_FALSE(nothing.Modified());

    Bitmap arch(20, 12);
    Surface(arch).PolyBezier(std::vector<Point>{{1, 10}, {5, 0}, {14, 0}, {18, 10}});
    EXPECT_EQ(arch.Pixel(1, 10), kBlack);
    EXPECT_EQ(arch.Pixel(18, 10), kWhite);  // the end pixel is left out, as with lines
    // At t = 0.5: x = (1 + 3*5 + 3*14 + 18) / 8 = 9.5 and y = (10 + 0 + 0 + 10) / 8 = 2.5.
    EXPECT_EQ(arch.Pixel(9, 2), kBlack);    // the top of the arch, (9.5, 2.5)
    EXPECT_EQ(arch.Pixel(9, 6), kWhite);
}

}  // namespace
}  // namespace dotsmith
