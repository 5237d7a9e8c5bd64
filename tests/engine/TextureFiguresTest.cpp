#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "canvas/tools/TextureFigures.h"
#include "core/Random.h"
#include "effects/RowBands.h"
#include "support/CanvasFixture.h"

namespace dotsmith {
namespace {

constexpr Colour kRed = RGB(255, 0, 0);

class TextureFigures : public testing::CanvasFixture {
protected:
    // The state of the random source after n draws from seed.
    static uint32_t SeedAfterDraws(uint32_t seed, int n) {
        SetRandomSeed(seed);
        for (int i = 0; i < n; ++i) Random(1);
        return RandomSeed();
    }

    std::set<Colour> Colours() const {
        std::set<Colour> found;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) found.insert(canvas.Picture().Pixel(x, y));
        return found;
    }
};

TEST(TextureTones, LightAndDarkTonesBlendTruncatedParts) {
    EXPECT_EQ(LightTone(kBlack), RGB(81, 81, 81));   // 64 % of 127
    EXPECT_EQ(DarkTone(kWhite), RGB(232, 232, 232));  // 52 % of 255 + 48 % of 209
    EXPECT_EQ(DarkTone(RGB(100, 0, 0)), RGB(91, 0, 0));  // 52 + 48 % of 82, not of 81.99
    EXPECT_EQ(BlendColors(kRed, kWhite, -150), kRed);  // |p|, at most 100
    EXPECT_EQ(BlendColors(kRed, kWhite, 0), kWhite);
}

TEST(TextureTones, ScaleOfDragGivesTilesAndMarkAreas) {
    struct Case {
        Point to;
        TextureMark mark;
        TextureScale scale;
    };
    const Case cases[] = {
        {{40, 20}, TextureMark::Rects, {40, 20, 45, 22}},  // 22.5 rounds to even
        {{0, 0}, TextureMark::Lines, {1, 1, 0, 0}},
        {{0, 0}, TextureMark::Curves, {3, 3, 0, 0}},
        {{0, -5}, TextureMark::Lines, {1, 5, 5, 25}},  // keeps the drag's proportions
        {{-1, 2}, TextureMark::Ovals, {3, 3, 2, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleOfDrag({0, 0}, c.to, c.mark), c.scale) << c.to.x << "," << c.to.y;
    }
    // Far drags keep their mark areas within what a figure can reach.
    const TextureScale far = ScaleOfDrag({0, 0}, {1, 1 << 29}, TextureMark::Lines);
    EXPECT_EQ(far.markHeight, 1 << 29);
}

TEST(RingBlurTest, KernelIsTheOuterRingOfFiveByFive) {
    const RingWeights k = RingKernel();
    int total = 0;
    for (int w : k) total += w;
    EXPECT_EQ(total, 16);
    EXPECT_EQ(k[0], 1);
    EXPECT_EQ(k[6], 0);
    EXPECT_EQ(k[12], 0);
    EXPECT_EQ(k[14], 1);
}

TEST(RingBlurTest, UniformPictureStaysUnchanged) {
    Bitmap b;
    b.SetSize(9, 7, RGB(10, 200, 77));
    Bitmap expected = b;
    RingBlur(b);
    EXPECT_EQ(b.Pixels(), expected.Pixels());
}

// Against the rule itself: the weighted sum of the 25 clamped neighbours, div 16.
TEST(RingBlurTest, EveryPixelIsTheMeanOfTheRingTwoPixelsAway) {
    for (const auto& [w, h] : {std::pair{11, 8}, std::pair{1, 3}, std::pair{4, 1}}) {
        Bitmap b(w, h);
        SetRandomSeed(3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(Random(256), Random(256), Random(256)));
        const Bitmap source = b;
        RingBlur(b);
        const RingWeights k = RingKernel();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int j = 0; j < 5; ++j) {
                        for (int i = 0; i < 5; ++i) {
                            const int sx = std::clamp(x + i - 2, 0, w - 1), sy = std::clamp(y + j - 2, 0, h - 1);
                            sum += k[size_t(j * 5 + i)] * source.ScanLine(sy)[sx * 3 + c];
                        }
                    }
                    ASSERT_EQ(b.ScanLine(y)[x * 3 + c], sum / 16) << w << "x" << h << " " << x << "," << y;
                }
            }
        }
    }
}

// A picture large enough to be blurred in bands of rows side by side blurs
// as it does in one band.
TEST(RingBlurTest, BandsBlurAsOnePassDoes) {
    Bitmap b = Bitmap::Unfilled(301, 1203);
    SetRandomSeed(4);
    for (int y = 0; y < b.Height(); ++y)
        for (size_t i = 0; i < b.RowBytes(); ++i) b.RawScanLine(y)[i] = uint8_t(Random(256));
    Bitmap oneBand = b;
    SetEffectThreads(1);
    RingBlur(oneBand);
    SetEffectThreads(4);
    RingBlur(b);
    SetEffectThreads(0);
    EXPECT_EQ(b.Pixels(), oneBand.Pixels());
}

// 200 x 100 with tiles of 40 x 20: 5 x 5 tiles, three marks of two points each.
TEST_F(TextureFigures, TexRectsCoverThePictureTileByTile) {
    Replay("new 200 100\nset seed 5\nset Shape texrects\npen color 0x0000FF\nbrush color 0x00FF00\n"
           "drag 0 0 40 20\n");
    EXPECT_EQ(RandomSeed(), SeedAfterDraws(5, 5 * 5 * 3 * 4));
    std::set<Colour> colours = Colours();
    colours.erase(kWhite);
    EXPECT_EQ(colours, (std::set<Colour>{kRed, LightTone(kRed), DarkTone(kRed)}));
    EXPECT_EQ(canvas.Canvas().GetPen().color, kRed);
    EXPECT_EQ(canvas.Canvas().GetBrush().color, RGB(0, 255, 0));
    EXPECT_EQ(canvas.Canvas().GetBrush().style, BrushStyle::Solid);
}

// A thin solid pen in copy mode stamps each shape's pixels once drawn; an
// inside-frame pen of width 1 covers the same pixels through the surface.
TEST_F(TextureFigures, StampsCoverThePixelsTheSurfaceDraws) {
    const auto draw = [&](const char* tool, const char* style, const char* drag) {
        SetUpStartingPainting(canvas);
        Replay(std::string("new 90 70\nset seed 21\npen color 0x3080C0 style ") + style + "\nset Shape " + tool +
               "\n" + drag + "\n");
        return canvas.Picture();
    };
    for (const char* tool : {"texlines", "texrects", "texovals", "texpoly", "texcurves"}) {
        for (const char* drag : {"drag 50 50 52 52", "drag 50 50 58 55"}) {
            const Bitmap stamped = draw(tool, "solid", drag);
            EXPECT_EQ(CountDifferences(stamped, draw(tool, "insideframe", drag)), 0) << tool << " " << drag;
            EXPECT_NE(CountDifferences(stamped, Blank()), 0) << tool << " " << drag;
        }
    }
}

// A click: 1 x 1 tiles for the lines, 3 x 3 for the others, marks of no
// size at the tile origins. Every tool finishes; a thin pen's strokes of no
// length leave nothing.
TEST_F(TextureFigures, ToolsReleasedAtTheirPressPointFinish) {
    for (const char* tool : {"texlines", "texrects", "texovals", "texpoly", "texcurves"}) {
        SetUpStartingPainting(canvas);
        Replay(std::string("new 7 5\nset Shape ") + tool + "\ndown left 3 3\nup left 3 3\n");
        EXPECT_EQ(canvas.Canvas().GetPen().color, kBlack) << tool;
    }
    for (const int width : {1, 2}) {
        SetUpStartingPainting(canvas);
        Replay("new 7 5\nset Shape texlines\npen width " + std::to_string(width) + "\ndown left 3 3\nup left 3 3\n");
        // A wide pen's strokes of no length are dots.
        EXPECT_EQ(CountDifferences(canvas.Picture(), Blank()) != 0, width > 1) << width;
    }
}

// Drawn in bands of rows side by side, a texture leaves the pixels, the
// dirty area, the pen and the random source that one pass leaves, whatever
// the marks, the pen and its mode, the tiles and the picture, also where
// the picture has fewer rows than there are bands.
TEST_F(TextureFigures, BandsOfRowsDrawWhatOnePassDraws) {
    struct Style {
        const char* name;
        Pen pen;
        BrushStyle brush;
    };
    const Style styles[] = {
        {"thin", {RGB(30, 120, 200), 1, PenStyle::Solid, PenMode::Copy}, BrushStyle::Solid},
        {"dashed not-xor", {RGB(30, 120, 200), 1, PenStyle::Dash, PenMode::NotXor}, BrushStyle::Cross},
        {"wide mask-not-pen", {RGB(200, 60, 10), 3, PenStyle::Solid, PenMode::MaskNotPen}, BrushStyle::Clear},
        {"inside frame", {RGB(90, 200, 10), 2, PenStyle::InsideFrame, PenMode::Copy}, BrushStyle::Solid},
    };
    const std::pair<Point, Point> drags[] = {
        {{5, 5}, {6, 6}}, {{5, 5}, {7, 8}}, {{5, 5}, {12, 9}}, {{0, 0}, {2, 17}}};
    const std::pair<int, int> sizes[] = {{37, 29}, {9, 3}, {1, 1}};
    const TextureMark marks[] = {TextureMark::Lines, TextureMark::Rects, TextureMark::Ovals, TextureMark::Poly,
                                 TextureMark::Curves};
    struct Outcome {
        Bitmap picture;
        Rect dirty;
        uint32_t seed;
        Point penPos;
        Pen pen;
        Brush brush;
    };
    const auto draw = [&](TextureMark mark, const Style& style, std::pair<Point, Point> drag,
                          std::pair<int, int> size, int bands) {
        Bitmap picture = Bitmap::Unfilled(size.first, size.second);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, RGB(x * 7, y * 9, (x ^ y) * 5));
        canvas.SetPicture(picture);
        canvas.Picture().TakeDirtyRect();
        Surface& s = canvas.Canvas();
        s.SetPen(style.pen);
        s.SetBrush({RGB(250, 200, 0), style.brush});
        s.MoveTo(3, 4);
        SetRandomSeed(77);
        DrawTexture(canvas, drag.first, drag.second, mark, bands);
        return Outcome{canvas.Picture(), canvas.Picture().DirtyRect(), RandomSeed(), s.PenPos(), s.GetPen(),
                       s.GetBrush()};
    };
    for (const TextureMark mark : marks) {
        for (const Style& style : styles) {
            for (const auto& drag : drags) {
                for (const auto& size : sizes) {
                    const Outcome one = draw(mark, style, drag, size, 1);
                    for (const int bands : {2, 3, 8}) {
                        const Outcome banded = draw(mark, style, drag, size, bands);
                        const std::string where = std::string(style.name) + " mark " + std::to_string(int(mark)) +
                                                  " drag to " + std::to_string(drag.second.x) + "," +
                                                  std::to_string(drag.second.y) + " on " +
                                                  std::to_string(size.first) + "x" + std::to_string(size.second) +
                                                  " in " + std::to_string(bands) + " bands";
                        ASSERT_EQ(banded.picture.Pixels(), one.picture.Pixels()) << where;
                        EXPECT_EQ(banded.dirty, one.dirty) << where;
                        EXPECT_EQ(banded.seed, one.seed) << where;
                        EXPECT_EQ(banded.penPos, one.penPos) << where;
                        EXPECT_EQ(banded.pen, one.pen) << where;
                        EXPECT_EQ(banded.brush, one.brush) << where;
                    }
                }
            }
        }
    }
}

// Each blur tool draws its texture, then blurs: what the texture tool draws
// from the same seed, softened the same way.
TEST_F(TextureFigures, BlurToolsSoftenTheirTexture) {
    struct Case {
        const char* blur;
        const char* texture;
        bool gaussian;
    };
    const Case cases[] = {
        {"blurlines", "texlines", false}, {"blurrects", "texrects", true}, {"blurovals", "texovals", true},
        {"blurpoly", "texpoly", false},   {"blurcurves", "texcurves", false},
    };
    const auto draw = [&](const char* tool) {
        ResetGesture();
        SetUpStartingPainting(canvas);
        Replay(std::string("new 60 40\nset seed 11\npen color 0x0000FF\nset Shape ") + tool +
               "\ndrag 5 5 17 14\n");
        return canvas.Picture();
    };
    for (const Case& c : cases) {
        Bitmap expected = draw(c.texture);
        if (c.gaussian) TkryPaintFX().GaussianBlur(expected, 4);
        RingBlur(expected);
        const Bitmap blurred = draw(c.blur);
        EXPECT_EQ(CountDifferences(blurred, expected), 0) << c.blur;
        EXPECT_EQ(Gesture().SelectionRect, (Rect{0, 0, 59, 39})) << c.blur;
        EXPECT_EQ(Gesture().RingKernel, RingKernel());
    }
}

}  // namespace
}  // namespace dotsmith
