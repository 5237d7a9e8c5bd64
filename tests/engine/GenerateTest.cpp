#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "EffectsTestPictures.h"
#include "core/Error.h"
#include "effects/PaintFX.h"

namespace dotsmith {
namespace {

using pictures::GreyAt;
using pictures::Greys;
using pictures::SamePicture;
using pictures::Uniform;
using pictures::Varied;

const TkryPaintFX fx;

TEST(FractalSet, SinglePointsEscapeIntoTheirPaletteColours) {
    // A 1 x 1 picture is the plane's top-left point alone.
    const struct {
        bool mandelbrot;
        double x, y;
        Colour colour;
    } cases[] = {
        {true, 0, 0, FractalColour(0)},           // never escapes: black
        {true, -2.25, -1.491, FractalColour(1)},  // the earliest escape: navy
        {true, 1, 0, FractalColour(2)},           // 0, 1, 2, 5: green
        {false, 1.5, 0, FractalColour(1)},
        {false, -2.25, -1.491, FractalColour(0)},  // starts outside radius 2
        {false, 0, 0, FractalColour(0)},           // 0, i, -1 + i, -i, -1 + i, ... never escapes
    };
    for (const auto& c : cases) {
        Bitmap point(1, 1);
        fx.FractalSet(point, 16, c.x, c.y, c.x + 1, c.y + 1, c.mandelbrot);
        EXPECT_EQ(point.Pixel(0, 0), c.colour) << c.mandelbrot << " " << c.x << "," << c.y;
    }
}

TEST(FractalSet, WindowDefaultsAndTheLeastIterations) {
    // EBar 0 and extrabar 1: x from -2.25 to 0.75, y from -1.491 to 1.5.
    Bitmap set(60, 40);
    fx.FractalSet(set, 16, -2.25, -1.491, 0.75, 1.5, true);
    EXPECT_EQ(set.Pixel(45, 20), kBlack);  // (0, 0.0045), inside the set
    EXPECT_EQ(set.Pixel(0, 0), FractalColour(1));
    Bitmap fewer(60, 40);
    fx.FractalSet(fewer, 8, -2.25, -1.491, 0.75, 1.5, true);
    EXPECT_TRUE(SamePicture(fewer, set));
}

TEST(FractalSet, LateEscapesRoundToThePalettesWhiteEnd) {
    // With 32 iterations a point that escapes in the last round has k = 31,
    // and 31 / 2 rounds to 16, one past the palette: it draws white. Points
    // just right of the cusp at 0.25 escape that late (columns 24 and 25 here).
    Bitmap strip(400, 1);
    fx.FractalSet(strip, 32, 0.25, 0, 0.40, 1, true);
    EXPECT_EQ(strip.Pixel(24, 0), kWhite);
    EXPECT_EQ(strip.Pixel(25, 0), kWhite);
}

TEST(FractalSet, PaletteEndsInWhite) {
    EXPECT_EQ(FractalColour(3), RGB(0, 255, 255));
    EXPECT_EQ(FractalColour(14), RGB(255, 255, 0));
    for (int index : {-1, 15, 16}) EXPECT_EQ(FractalColour(index), kWhite) << index;
}

TEST(Plasma, AUniformDisplacementShiftsThePicture) {
    // Blue 0 everywhere: offsets round(-5 sin 0) = 0 across and round(5 cos 0) = 5 down.
    // Scale and turbulence below their least values count as 5 and 10.
    const Bitmap source = Varied(6, 9);
    const Bitmap displacement = Uniform(6, 9, RGB(40, 90, 0));
    for (double scale : {5.0, 1.0}) {
        Bitmap destination = Uniform(6, 9, kWhite);
        fx.Plasma(source, displacement, destination, scale, 3);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(destination.Pixel(x, y), y + 5 < 9 ? source.Pixel(x, y + 5) : kWhite) << x << "," << y;
            }
        }
    }
    Bitmap destination(6, 9);
    EXPECT_THROW(fx.Plasma(source, Varied(5, 9), destination, 5, 10), Error);
}

TEST(Triangles, RunsRestartOnTheirTriangleWaves) {
    // Size 5, row 0: t = 5 and u = 4, so the run restarts at x mod 5 = 0 and x mod 4 = 1.
    const Bitmap picture = Greys<12, 1>({{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}});
    Bitmap pattern = picture;
    fx.Triangles(pattern, 5);
    const int expected[] = {0, 10, 10, 10, 10, 50, 50, 50, 50, 90, 100, 100};
    for (int x = 0; x < 12; ++x) EXPECT_EQ(GreyAt(pattern, x, 0), expected[x]) << x;
}

TEST(Triangles, EvenSizesWorkAsTheNextOdd) {
    const Bitmap picture = Varied(40, 30);
    for (auto [even, odd] : {std::pair{4, 5}, std::pair{6, 7}, std::pair{-3, 5}}) {
        Bitmap a = picture;
        Bitmap b = picture;
        fx.Triangles(a, even);
        fx.Triangles(b, odd);
        EXPECT_TRUE(SamePicture(a, b)) << even;
    }
}

TEST(Texturize, TilesAShrunkenCopyEdgeToEdgeOrOverlapping) {
    // 3 on 10 x 10: the tile samples rows and columns 1, 5 and 8 (nearest to
    // their centres), and Tile repeats it every 3 pixels: 16 tiles, the last
    // ones cut off. Overlap steps round(2 * 3 / 3) = 2, so only the tile's
    // first two rows and columns show.
    const Bitmap picture = Varied(10, 10);
    const int sampled[] = {1, 5, 8};
    Bitmap tiled = picture;
    fx.TexturizeTile(tiled, 3);
    Bitmap overlapped = picture;
    fx.TexturizeOverlap(overlapped, 3);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(tiled.Pixel(x, y), picture.Pixel(sampled[x % 3], sampled[y % 3])) << x << "," << y;
            EXPECT_EQ(overlapped.Pixel(x, y), picture.Pixel(sampled[x % 2], sampled[y % 2])) << x << "," << y;
        }
    }
}

TEST(Texturize, PicturesUnderTwoPixelsAcrossStayAsTheyAre) {
    for (auto [width, height] : {std::pair{1, 10}, std::pair{10, 1}, std::pair{1, 1}}) {
        const Bitmap picture = Varied(width, height);
        Bitmap tiled = picture;
        fx.TexturizeTile(tiled, 3);
        fx.TexturizeOverlap(tiled, 3);
        EXPECT_TRUE(SamePicture(tiled, picture)) << width << "x" << height;
    }
}

TEST(Map, BrightPixelsRiseByUpToTheHeight) {
    // A white pixel rises by the whole height, black ones stay; a lift that
    // would leave the picture (above, or below for a negative height) is dropped.
    const Bitmap column = Greys<1, 4>({{0}, {0}, {0}, {255}});
    const struct {
        int height;
        int greys[4];
    } cases[] = {
        {0, {0, 0, 0, 255}},
        {2, {0, 255, 0, 255}},
        {5, {0, 0, 0, 255}},
        {-2, {0, 0, 0, 255}},
        {INT_MIN, {0, 0, 0, 255}},
        {INT_MAX, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        Bitmap mapped = column;
        fx.Map(mapped, c.height);
        for (int y = 0; y < 4; ++y) EXPECT_EQ(GreyAt(mapped, 0, y), c.greys[y]) << c.height << " row " << y;
    }
    const Bitmap picture = Varied(9, 7);
    Bitmap unchanged = picture;
    fx.Map(unchanged, 0);
    EXPECT_TRUE(SamePicture(unchanged, picture));
}

TEST(Blend, MixesByteByByteWithTiesToEven) {
    const Bitmap first = Greys<4, 1>({{10, 10, 11, 0}});
    const Bitmap second = Greys<4, 1>({{21, 20, 20, 1}});
    const struct {
        double mix;
        int greys[4];
    } cases[] = {
        {0, {10, 10, 11, 0}},
        {1, {21, 20, 20, 1}},
        {0.5, {16, 15, 16, 0}},  // 15.5, 15, 15.5, 0.5
    };
    for (const auto& c : cases) {
        Bitmap mixed(1, 1);
        fx.Blend(first, second, mixed, c.mix);
        ASSERT_EQ(mixed.Width(), 4);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GreyAt(mixed, x, 0), c.greys[x]) << c.mix << " at " << x;
    }
    Bitmap mixed;
    EXPECT_THROW(fx.Blend(Varied(5, 5), Varied(4, 5), mixed, 0.5), Error);
}

}  // namespace
}  // namespace dotsmith
