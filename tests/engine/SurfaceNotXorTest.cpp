// Every figure paints each of its pixels exactly once, whatever the pen and
// brush: a figure drawn twice in not-xor restores the picture, and the pixels
// a not-xor rubber band touches are the very pixels the committed figure paints.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "surface/Surface.h"

namespace dotsmith {
namespace {

// Runs every combination of 17 figures, 8 pen setups and 4 brush setups, 544 cases, through two
// checks on a 40 by 40 bitmap. Pens, Brushes and Figures each build a static table of named
// lambdas that either configure a Surface or draw on it. AllCases holds references into those
// tables, and Case::Draw applies colours, then pen, then brush, then mode, then the figure. The
// first test draws each case twice in not-xor over a noisy picture. The second compares one
// not-xor draw on white with one copy draw on white, pixel by pixel and by dirty rectangle.
constexpr int kSize = 40;

// A label for failure traces, paired with the action it names; in these tables the action either
// changes Surface settings or draws one figure.
struct Named {
    std::string name;
    std::function<void(Surface&)> apply;
};

const std::vector<Named>& Pens() {
    static const std::vector<Named> pens = {
        {"thin", [](Surface& s) { s.SetPenWidth(1); }},
        {"dash", [](Surface& s) { s.SetPenStyle(PenStyle::Dash); }},
        {"dot", [](Surface& s) { s.SetPenStyle(PenStyle::Dot); }},
        {"dashdotdot", [](Surface& s) { s.SetPenStyle(PenStyle::DashDotDot); }},
        {"wide2", [](Surface& s) { s.SetPenWidth(2); }},
        {"wide5 dashed", [](Surface& s) { s.SetPenWidth(5); s.SetPenStyle(PenStyle::DashDot); }},
        {"inside frame 4", [](Surface& s) { s.SetPenWidth(4); s.SetPenStyle(PenStyle::InsideFrame); }},
        {"clear", [](Surface& s) { s.SetPenStyle(PenStyle::Clear); }},
    };
    return pens;
}

const std::vector<Named>& Brushes() {
    // The white brush entry only sets a colour. As SurfaceTest checks, that makes a clear brush
    // solid, so it fills in white. Not-xor on white then leaves white, since ~(white ^ white) is
    // all ones again, just as copy does.
    static const std::vector<Named> brushes = {
        {"clear brush", [](Surface& s) { s.SetBrushStyle(BrushStyle::Clear); }},
        {"solid brush", [](Surface& s) { s.SetBrushStyle(BrushStyle::Solid); }},
        {"cross hatch", [](Surface& s) { s.SetBrushStyle(BrushStyle::DiagCross); }},
        {"white brush", [](Surface& s) { s.SetBrushColor(kWhite); }},
    };
    return brushes;
}

const std::vector<Named>& Figures() {
    // Sixty points with x running over -4..42 and y over -2..40, so segments leave and re-enter
    // the 40-pixel bitmap; for i = 3 the point is (0, -1).
    static const std::vector<Point> zigzag = [] {
        std::vector<Point> points;
        for (int i = 0; i < 60; ++i) points.push_back({(i * 17) % 47 - 4, (i * 29) % 43 - 2});
        return points;
    }();
    static const std::vector<Point> star = {{20, 1}, {31, 36}, {2, 13}, {38, 13}, {8, 36}};
    // Control points lie outside the bitmap (y of -10 and 50, x of 45), so the curve is clipped as
    // it is drawn.
    static const std::vector<Point> curve = {{2, 30}, {10, -10}, {30, 50}, {38, 5}, {45, 20}, {0, 45}, {20, 20}};
    // Edge cases among the figures: a polyline that returns over its own segment, a one-point
    // polygon, a rectangle past both side edges, a one-pixel box, and a pie whose start and end
    // radials coincide.
    static const std::vector<Named> figures = {
        {"line", [](Surface& s) { s.MoveTo(3, 35); s.LineTo(36, 4); }},
        {"polyline back over itself", [](Surface& s) { s.Polyline(std::vector<Point>{{5, 5}, {30, 20}, {5, 5}}); }},
        {"many-segment polyline", [](Surface& s) { s.Polyline(zigzag); }},
        {"self-crossing polygon", [](Surface& s) { s.Polygon(star); }},
        {"polygon of one point", [](Surface& s) { s.Polygon(std::span(star).first(1)); }},
        {"rectangle", [](Surface& s) { s.Rectangle(4, 6, 33, 30); }},
        {"rectangle past the edges", [](Surface& s) { s.Rectangle(-5, 10, 50, 20); }},
        {"one-pixel rectangle", [](Surface& s) { s.Rectangle(7, 7, 8, 8); }},
        {"ellipse", [](Surface& s) { s.Ellipse(3, 5, 37, 30); }},
        {"flat ellipse", [](Surface& s) { s.Ellipse(2, 18, 38, 21); }},
        {"round rectangle", [](Surface& s) { s.RoundRect(3, 3, 36, 32, 14, 9); }},
        {"arc", [](Surface& s) { s.Arc(2, 2, 38, 35, 38, 10, 2, 30); }},
        {"chord", [](Surface& s) { s.Chord(2, 2, 38, 35, 30, 0, 0, 30); }},
        {"pie", [](Surface& s) { s.Pie(2, 2, 38, 35, 40, 20, 20, 40); }},
        {"wide pie", [](Surface& s) { s.Pie(2, 2, 38, 35, 20, 40, 40, 20); }},
        {"whole pie", [](Surface& s) { s.Pie(4, 4, 30, 30, 30, 9, 30, 9); }},
        {"bezier", [](Surface& s) { s.PolyBezier(curve); }},
    };
    return figures;
}

// A fixed-seed linear congruential generator gives every run and every case the same background.
// Each value's low 8 bits are shifted away because the low bits of a power-of-two-modulus
// generator repeat with short periods.
void Noise(Bitmap& b) {
    uint32_t state = 12345;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            state = state * 1664525u + 1013904223u;
            b.SetPixel(x, y, state >> 8);
        }
    }
}

// The three references point into the function-local static tables, which last for the whole
// program, so the cases from AllCases stay valid after it returns.
struct Case {
    const Named& figure;
    const Named& pen;
    const Named& brush;

    std::string Name() const { return figure.name + ", " + pen.name + ", " + brush.name; }

    // A fresh Surface per draw keeps the pen position and settings from carrying over between the
    // two draws of a case. Colours come before the pen and brush actions so the white brush entry
    // can override the brush colour, and the mode comes last.
    void Draw(Bitmap& b, PenMode mode) const {
        Surface s(b);
        s.SetPenColor(RGB(200, 10, 90));
        s.SetBrushColor(RGB(20, 150, 240));
        pen.apply(s);
        brush.apply(s);
        s.SetPenMode(mode);
        figure.apply(s);
    }
};

// Nests figure, pen and brush, giving 17 × 8 × 4 = 544 cases in figure-major order.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Named& figure : Figures())
        for (const Named& pen : Pens())
            for (const Named& brush : Brushes()) cases.push_back({figure, pen, brush});
    return cases;
}

TEST(SurfaceNotXor, DrawingAFigureTwiceRestoresEveryPixel) {
    Bitmap background(kSize, kSize);
    Noise(background);
    for (const Case& c : AllCases()) {
        SCOPED_TRACE(c.Name());
        // Each case starts from a copy of the same noise, so any pixel the second draw fails to
        // undo shows as a difference from the background.
        Bitmap b = background;
        c.Draw(b, PenMode::NotXor);
        c.Draw(b, PenMode::NotXor);
        EXPECT_EQ(b.Pixels(), background.Pixels());
    }
}

// On white, not-xor paints a colour just as copy does, and a pixel written
// twice would come back white: the pixels one not-xor draw changes must be
// exactly those a copy draw paints, and its dirty rectangle their bounds.
TEST(SurfaceNotXor, ABandTouchesExactlyThePixelsTheFigurePaints) {
    for (const Case& c : AllCases()) {
        SCOPED_TRACE(c.Name());
        Bitmap band(kSize, kSize), committed(kSize, kSize);
        c.Draw(band, PenMode::NotXor);
        c.Draw(committed, PenMode::Copy);
        // Starts empty and grows by each touched pixel's one-pixel rectangle, ending as the
        // bounding box of the changed pixels.
        Rect touchedArea{};
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool touched = band.Pixel(x, y) != kWhite;
                // An ASSERT failure returns from the whole test body, ending the remaining cases
                // too, so at most one pixel location is reported.
                ASSERT_EQ(touched, committed.Pixel(x, y) != kWhite) << "at " << x << "," << y;
                if (touched) touchedArea = Union(touchedArea, {x, y, x + 1, y + 1});
            }
        }
        EXPECT_EQ(band.DirtyRect(), touchedArea);
        // With a clear pen some cases, such as a line or any clear-brush figure, can paint
        // nothing, so the non-empty check is kept to the other pens.
        if (c.pen.name != "clear") {
            EXPECT_FALSE(touchedArea.IsEmpty());
        }
    }
}

}  // namespace
}  // namespace dotsmith
