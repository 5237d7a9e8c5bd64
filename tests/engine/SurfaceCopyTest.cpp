// Fills and copies: FillRect, FloodFill, CopyRect, Draw, StretchDraw, BrushCopy.
#include <gtest/gtest.h>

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
constexpr Colour kBlue = RGB(0, 0, 255);
// Colours PixelArt prints as letters; the tests expect black as '#', white as '.', and '?' for any
// colour outside the legend.
const std::map<Colour, char> kLegend = {{kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}};

// A bitmap drawn from text with the legend's characters.
Bitmap FromArt(const Rows& rows) {
    // The width comes from the first row, so every row must be at least that long.
    Bitmap b(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            // Any character other than '#', 'r', 'g' or 'b' becomes white.
            b.SetPixel(x, y, c == '#' ? kBlack : c == 'r' ? kRed : c == 'g' ? kGreen : c == 'b' ? kBlue : kWhite);
        }
    }
    // Clears the modified flag and dirty rectangle, so each test sees only what the code under
    // test changes.
    b.SetModified(false);
    b.TakeDirtyRect();
    return b;
}

TEST(SurfaceFill, FillRectPaintsWithTheBrushIgnoringThePenMode) {
    Bitmap b = FromArt({"gggggg", "gggggg", "gggggg"});
    Surface s(b);
    s.SetPenMode(PenMode::NotXor);
    s.SetBrushColor(kRed);
    // Normalised to (1,-3)-(4,2), then clipped to the bitmap: columns 1 to 3 of rows 0 and 1. The
    // NotXor pen mode has no effect on the result.
    s.FillRect({4, 2, 1, -3});  // corners swapped, partly outside
    s.SetBrushStyle(BrushStyle::Clear);
    // With a clear brush the fill paints nothing and leaves the dirty rectangle as it was.
    s.FillRect(b.Bounds());
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"grrrgg", "grrrgg", "gggggg"}));
    EXPECT_EQ(b.DirtyRect(), (Rect{1, 0, 4, 2}));
}

TEST(SurfaceFloodFill, SurfaceModeRecoloursTheFourConnectedAreaOfOneColour) {
    Bitmap b = FromArt({
        "..#.....",
        "..#..#..",
        "###..#..",
        ".....#.#",
        "#....##.",
    });
    Surface s(b);
    s.SetBrushColor(kRed);
    // From (3,1), only white pixels reached through side neighbours turn red. The top-left 2 x 2
    // is walled off by '#', and (7,4) touches the area only diagonally.
    s.FloodFill(3, 1, kWhite, FloodFillMode::Surface);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{
                                        "..#rrrrr",
                                        "..#rr#rr",
                                        "###rr#rr",
                                        "rrrrr#r#",
                                        "#rrrr##.",
                                    }));
    // The fill reaches x = 0 in row 3, x = 7 in row 0, and both the top and bottom rows, so the
    // dirty rectangle covers the whole bitmap.
    EXPECT_EQ(b.DirtyRect(), (Rect{0, 0, 8, 5}));
}

TEST(SurfaceFloodFill, BorderModeFillsUpToTheBorderColour) {
    Bitmap b = FromArt({
        "bbbbbbb",
        "b.g...b",
        "b.gg#.b",
        "bbb.bbb",
        ".r...b.",
    });
    Surface s(b);
    s.SetBrushColor(kRed);
    s.SetBrushStyle(BrushStyle::Solid);
    // Every pixel not blue is filled, including green and black ones. The fill escapes through the
    // gap at (3,3) into row 4, and the blue pixel at (5,4) keeps (6,4) white.
    s.FloodFill(1, 1, kBlue, FloodFillMode::Border);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{
                                        "bbbbbbb",
                                        "brrrrrb",
                                        "brrrrrb",
                                        "bbbrbbb",
                                        "rrrrrb.",
                                    }));
}

TEST(SurfaceFloodFill, HatchedBrushesPaintOnlyTheirLines) {
    Bitmap b = FromArt({"gggggggggg", "gggggggggg", "g#########"});
    Surface s(b);
    s.SetBrushColor(kRed);
    s.SetBrushStyle(BrushStyle::Vertical);
    s.FloodFill(5, 0, kGreen, FloodFillMode::Surface);
    // A vertical hatch paints only its line columns, here 0 and 8; the pixels between keep their
    // green.
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"rgggggggrg", "rgggggggrg", "r#########"}));
}

TEST(SurfaceFloodFill, NothingHappensWhenThereIsNothingToFill) {
    Bitmap b = FromArt({"..#", "..#"});
    Surface s(b);
    s.SetBrushColor(kRed);
    // Each call has nothing to fill. A start outside the bitmap, a start of another colour in
    // Surface mode, and a start on the border colour in Border mode all do nothing. With a clear
    // brush, a valid fill also leaves the bitmap unmodified.
    s.FloodFill(-1, 0, kWhite, FloodFillMode::Surface);  // outside the bitmap
    s.FloodFill(2, 0, kWhite, FloodFillMode::Surface);   // not of the area's colour
    s.FloodFill(2, 1, kBlack, FloodFillMode::Border);    // on the border itself
    s.SetBrushStyle(BrushStyle::Clear);
    s.FloodFill(0, 0, kWhite, FloodFillMode::Surface);
    EXPECT_FALSE(b.Modified());
}

// A fill that recursed per pixel would need twelve million frames here.
TEST(SurfaceFloodFill, ALargeAreaFillsWithoutDeepRecursion) {
    Bitmap b(4000, 3000);
    // A wall with one gap makes the area snake round it.
    for (int y = 0; y < 2999; ++y) b.SetPixel(2000, y, kBlack);
    Surface s(b);
    s.SetBrushColor(kRed);
    s.FloodFill(0, 0, kWhite, FloodFillMode::Surface);
    EXPECT_EQ(b.Pixel(0, 0), kRed);
    EXPECT_EQ(b.Pixel(3999, 0), kRed);
    EXPECT_EQ(b.Pixel(2000, 2999), kRed);
    EXPECT_EQ(b.Pixel(2000, 2998), kBlack);
    EXPECT_EQ(b.Pixel(3999, 2999), kRed);
    EXPECT_EQ(b.DirtyRect(), b.Bounds());
}

// The blank destinations are white. SrcCopy places the source as is. SrcInvert turns white into
// each source colour's complement, which the legend prints as '?', and black into white. Whiteness
// writes white over the green whatever the source holds.
TEST(SurfaceCopy, CopyRectUnderEachCopyMode) {
    const Bitmap source = FromArt({"r#", "gb"});
    const struct {
        CopyMode mode;
        Rows expected;
    } cases[] = {
        {CopyMode::SrcCopy, {"....", ".r#.", ".gb.", "...."}},
        // White xor a colour is its complement: red turns cyan, black white.
        {CopyMode::SrcInvert, {"....", ".?..", ".??.", "...."}},
        {CopyMode::Whiteness, {"gggg", "g..g", "g..g", "gggg"}},
    };
    for (const auto& c : cases) {
        Bitmap b = c.mode == CopyMode::Whiteness ? FromArt({"gggg", "gggg", "gggg", "gggg"}) : Bitmap(4, 4);
        Surface s(b);
        s.SetCopyMode(c.mode);
        s.CopyRect({1, 1, 3, 3}, source, source.Bounds());
        EXPECT_EQ(PixelArt(b, kLegend), c.expected);
        // Only the target rectangle is marked dirty.
        EXPECT_EQ(b.DirtyRect(), (Rect{1, 1, 3, 3}));
    }
    Bitmap inverted(2, 2);
    Surface s(inverted);
    s.SetCopyMode(CopyMode::SrcInvert);
    s.CopyRect(inverted.Bounds(), source, source.Bounds());
    EXPECT_EQ(inverted.Pixel(0, 0), RGB(0, 255, 255));
    EXPECT_EQ(inverted.Pixel(1, 1), RGB(255, 255, 0));
}

TEST(SurfaceCopy, CopyRectScalesByTheNearestPixelAndSkipsWhatTheSourceLacks) {
    const Bitmap source = FromArt({"r#g", "b.r"});
    Bitmap b(8, 5);
    Surface s(b);
    // Source 3 x 2 into 6 x 4 doubles every pixel.
    s.CopyRect({0, 0, 6, 4}, source, source.Bounds());  // twice the size
    // The source rectangle reaches below the source's two rows. Destination row 0 takes source row
    // 1, and destination row 1, which would map past the source, stays as it was.
    s.CopyRect({6, 0, 8, 2}, source, {1, 1, 3, 3});      // the source's lower row only
    // Three source pixels into one: the middle pixel, black, is the one kept.
    s.CopyRect({0, 4, 1, 5}, source, {0, 0, 3, 1});      // the middle pixel of three
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{
                                        "rr##gg.r",
                                        "rr##gg..",
                                        "bb..rr..",
                                        "bb..rr..",
                                        "#.......",
                                    }));
}

TEST(SurfaceCopy, CopyingAnAreaOntoItselfMovesItIntact) {
    Bitmap b = FromArt({"rgb#.."});
    Surface s(b);
    // The areas overlap. A plain left-to-right copy would spread red over the row, giving "rrrrr."
    // instead of the shifted "rrgb#".
    s.CopyRect({1, 0, 5, 1}, b, {0, 0, 4, 1});
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"rrgb#."}));
}

TEST(SurfaceCopy, DrawHonoursTheSourcesTransparentColourAndIsClipped) {
    Bitmap stamp = FromArt({".r.", "rrr", ".r."});
    stamp.SetTransparent(true);
    stamp.SetTransparentColor(kWhite);
    Bitmap b = FromArt({"gggg", "gggg", "gggg"});
    Surface s(b);
    // Drawn at x = -1, so stamp columns 1 and 2 land at x = 0 and 1. The white pixels are skipped,
    // leaving the green behind them.
    s.Draw(-1, 0, stamp);
    s.Draw(2, 1, stamp);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"rggg", "rrgr", "rgrr"}));
    stamp.SetTransparent(false);
    // No longer transparent, so the stamp's white shows. Only its bottom row, ".r.", falls inside
    // at row 0.
    s.Draw(1, -2, stamp);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"r.r.", "rrgr", "rgrr"}));
}

TEST(SurfaceCopy, StretchDrawSamplesNearestPixelsAndMirrorsBackwardRectangles) {
    const Bitmap source = FromArt({"rg", "b#"});
    Bitmap b(6, 4);
    Surface s(b);
    s.StretchDraw({0, 0, 4, 2}, source);  // twice as wide
    // Left greater than right mirrors the picture horizontally.
    s.StretchDraw({6, 2, 4, 4}, source);  // right to left
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"rrgg..", "bb##..", "....gr", "....#b"}));
    // Top greater than bottom mirrors it vertically.
    s.StretchDraw({0, 4, 2, 2}, source);  // bottom to top
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"rrgg..", "bb##..", "b#..gr", "rg..#b"}));
}

TEST(SurfaceCopy, StretchDrawCombinesByTheCopyMode) {
    const Bitmap source = FromArt({"#"});
    Bitmap b = FromArt({"rg"});
    Surface s(b);
    s.SetCopyMode(CopyMode::SrcInvert);
    s.StretchDraw({0, 0, 2, 1}, source);  // xor with black changes nothing
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"rg"}));
}

TEST(SurfaceCopy, BrushCopyPaintsOneSourceColourWithTheBrush) {
    const Bitmap source = FromArt({"r.g", "..#"});
    Bitmap b = FromArt({"bbb", "bbb"});
    Surface s(b);
    s.SetBrushColor(kGreen);
    // Source pixels of the given colour, white, take the brush colour. Every other source pixel is
    // copied as is, replacing the blue entirely.
    s.BrushCopy(b.Bounds(), source, source.Bounds(), kWhite);
    EXPECT_EQ(PixelArt(b, kLegend), (Rows{"rgg", "gg#"}));
}

}  // namespace
}  // namespace dotsmith
