// A batch of small figures paints exactly what one surface call per figure
// paints, whatever the pen, the brush and the place.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "surface/FigureBatch.h"

namespace dotsmith {
namespace {

constexpr FigureKind kKinds[] = {FigureKind::Line, FigureKind::Rectangle, FigureKind::Ellipse,
                                 FigureKind::Polyline, FigureKind::PolyBezier};

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
        }
    }
    return true;
}

struct Style {
    const char* name;
    Pen pen;
    BrushStyle brush;
};
const Style kStyles[] = {
    {"thin solid", {kBlack, 1, PenStyle::Solid, PenMode::Copy}, BrushStyle::Solid},
    {"dashed over a solid brush", {kBlack, 1, PenStyle::Dash, PenMode::Copy}, BrushStyle::Solid},
    {"dotted over a clear brush", {kBlack, 1, PenStyle::Dot, PenMode::Copy}, BrushStyle::Clear},
    {"not-xor", {kBlack, 1, PenStyle::DashDotDot, PenMode::NotXor}, BrushStyle::Solid},
    {"mask-not-pen over a hatch", {kBlack, 1, PenStyle::DashDot, PenMode::MaskNotPen}, BrushStyle::DiagCross},
    {"inside frame over a hatch", {kBlack, 1, PenStyle::InsideFrame, PenMode::Copy}, BrushStyle::Vertical},
    {"clear pen", {kBlack, 1, PenStyle::Clear, PenMode::Copy}, BrushStyle::Solid},
    {"wide", {kBlack, 3, PenStyle::Solid, PenMode::Copy}, BrushStyle::Solid},
};

// One figure with the pen and brush it is drawn with.
struct Mark {
    Pen pen;
    Brush brush;
    FigurePoints points;
};

// Random marks of the style, most within a batch's reach of 8 and some
// beyond it, many crossing the edges of a 31 x 23 picture, each in colours
// of its own (white and black make a pen or brush unable to change a pixel
// in some modes).
std::vector<Mark> RandomMarks(const Style& style) {
    const Colour colours[] = {kBlack, kWhite, RGB(200, 30, 90), RGB(17, 180, 240)};
    std::mt19937 random(7);
    const auto below = [&random](int n) { return int(random() % uint32_t(n)); };
    std::vector<Mark> marks;
    for (int i = 0; i < 600; ++i) {
        Mark& m = marks.emplace_back();
        m.pen = {colours[below(4)], style.pen.width, style.pen.style, style.pen.mode};
        m.brush = {colours[below(4)], style.brush};
        m.points[0] = {below(41) - 5, below(33) - 5};
        const int spread = i % 5 == 0 ? 10 : i % 2 == 0 ? 8 : 2;
        for (size_t k = 1; k < m.points.size(); ++k) {
            m.points[k] = {m.points[0].x + below(2 * spread + 1) - spread,
                           m.points[0].y + below(2 * spread + 1) - spread};
        }
    }
    return marks;
}

Bitmap Gradient() {
    Bitmap b(31, 23);
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, RGB(x * 8, y * 11, (x ^ y) * 8));
    }
    b.TakeDirtyRect();
    return b;
}

// Under every sort of pen and brush a batch leaves the pixels, the dirty
// area and the pen position that one call per figure leaves.
TEST(FigureBatch, PaintsWhatOneCallPerFigurePaints) {
    for (const FigureKind kind : kKinds) {
        for (const Style& style : kStyles) {
            Bitmap batched = Gradient();
            Bitmap single = batched;
            Surface one(single), many(batched);
            {
                FigureBatch batch(many, kind, 8);
                int i = 0;
                for (const Mark& m : RandomMarks(style)) {
                    for (Surface* s : {&one, &many}) {
                        s->SetPen(m.pen);
                        s->SetBrush(m.brush);
                    }
                    DrawFigure(one, kind, m.points);
                    batch.Draw(m.points);
                    ASSERT_EQ(one.PenPos(), many.PenPos()) << style.name << " figure " << i++;
                }
            }
            EXPECT_TRUE(SamePixels(batched, single)) << style.name << " kind " << int(kind);
            EXPECT_EQ(batched.TakeDirtyRect(), single.TakeDirtyRect()) << style.name << " kind " << int(kind);
        }
    }
}

// Surfaces clipped to bands of rows, each drawing every figure through a
// batch of its own, one band after the other, leave the picture one
// unclipped surface leaves: a clip changes no pixel inside it. What they
// paint is gathered, not marked, and adds up to the unclipped dirty area.
TEST(FigureBatch, SurfacesClippedToBandsOfRowsPaintTheUnclippedPixels) {
    const int bandTops[] = {-4, 7, 8, 15, 40};  // bands of 11, 1, 7 and 8 rows
    for (const FigureKind kind : kKinds) {
        for (const Style& style : kStyles) {
            const std::vector<Mark> marks = RandomMarks(style);
            Bitmap single = Gradient();
            Surface one(single);
            for (const Mark& m : marks) {
                one.SetPen(m.pen);
                one.SetBrush(m.brush);
                DrawFigure(one, kind, m.points);
            }
            Bitmap banded = Gradient();
            Rect gathered;
            for (size_t band = 0; band + 1 < std::size(bandTops); ++band) {
                Surface clipped(banded);
                clipped.SetClip({-3, bandTops[band], 40, bandTops[band + 1]});
                clipped.GatherPainted();
                {
                    FigureBatch batch(clipped, kind, 8);
                    for (const Mark& m : marks) {
                        clipped.SetPen(m.pen);
                        clipped.SetBrush(m.brush);
                        batch.Draw(m.points);
                    }
                }
                gathered = Union(gathered, clipped.TakePainted());
            }
            EXPECT_TRUE(SamePixels(banded, single)) << style.name << " kind " << int(kind);
            EXPECT_EQ(banded.DirtyRect(), Rect{}) << style.name << " kind " << int(kind);
            EXPECT_EQ(gathered, single.TakeDirtyRect()) << style.name << " kind " << int(kind);
        }
    }
}

// Every zigzag and curl whose points lie within 3 x 3 pixels, at every
// parity, near the origin and far from it: batched, it covers what the
// surface draws there.
TEST(FigureBatch, EverySmallPathCoversWhatTheSurfaceDraws) {
    const Point places[] = {{10, 10}, {11, 10}, {10, 11}, {11, 11}, {2001, 1502}, {2000, 1503}};
    for (const FigureKind kind : {FigureKind::Polyline, FigureKind::PolyBezier}) {
        Bitmap batched(2010, 1510), drawn(2010, 1510);
        Surface batchedSurface(batched), drawnSurface(drawn);
        FigureBatch batch(batchedSurface, kind, 2);
        for (int shape = 0; shape < 9 * 9 * 9 * 9; ++shape) {
            for (const Point at : places) {
                FigurePoints p;
                for (size_t i = 0, code = size_t(shape); i < 4; ++i, code /= 9) {
                    p[i] = {at.x + int(code % 9 % 3), at.y + int(code % 9 / 3)};
                }
                batch.Draw(p);
                DrawFigure(drawnSurface, kind, p);
                const Rect window{at.x - 3, at.y - 3, at.x + 6, at.y + 6};
                for (int y = window.top; y < window.bottom; ++y) {
                    for (int x = window.left; x < window.right; ++x) {
                        ASSERT_EQ(batched.Pixel(x, y), drawn.Pixel(x, y)) << shape << " at " << at.x << "," << at.y;
                    }
                }
                batchedSurface.FillRect(window);
                drawnSurface.FillRect(window);
            }
        }
    }
}

}  // namespace
}  // namespace dotsmith
