/*
 * Tests selection masks, one byte per pixel with 255 wholly selected, as the shape builders, magic
 * wand and edits make them, plus the document's select modes, outlines, cropping, and floating
 * pixels lifted and placed back with resampling. MaskOf and TextOf turn masks to and from text
 * grids so expectations read as pictures; TextOf counts 128 and above as selected, so soft masks
 * read at half coverage. PaintingDocument ties selections to the canvas, where a fill keeps to the
 * selection and a resize drops it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas/PaintingDocument.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"
#include "selection/FloatingPixels.h"
#include "selection/MaskFilters.h"
#include "selection/MaskOutline.h"
#include "selection/SelectionEdits.h"
#include "selection/SelectionShapes.h"
#include "support/TestPictures.h"

namespace dotsmith {
namespace {

// A mask drawn as text: '#' wholly selected, '.' not.
SelectionMask MaskOf(const std::vector<std::string>& rows) {
    // Width comes from the first row, so every row must be as long; FindBounds follows the raw
    // writes through MutableRow, the same order the blending test keeps.
    SelectionMask mask(int(rows[0].size()), int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) mask.MutableRow(int(y))[x] = rows[y][x] == '#' ? 255 : 0;
    mask.FindBounds();
    return mask;
}

std::vector<std::string> TextOf(const SelectionMask& mask) {
    std::vector<std::string> rows;
    for (int y = 0; y < mask.Height(); ++y) {
        std::string row;
        for (int x = 0; x < mask.Width(); ++x) row += mask.At(x, y) >= 128 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct ModeCase {
    SelectMode mode;
    std::vector<std::string> expected;
    friend void PrintTo(const ModeCase& mode, std::ostream* out) { *out << "mode " << int(mode.mode); }
};

class SelectModes : public ::testing::TestWithParam<ModeCase> {};

// A 2x3 rectangle at the left meets a 4x4 ellipse box at the right.
TEST_P(SelectModes, CombineTheHeldSelectionWithANewShape) {
    PaintingDocument document(nullptr);
    document.Open(Bitmap(6, 4), "t");
    document.Select(RectangleMask(6, 4, {3, 1, 0, 3}), SelectMode::Replace);  // dragged leftwards
    // From the expected rows: the rectangle covers columns 0 to 2 of rows 1 and 2 and the ellipse
    // columns 2 to 5, so they share only column 2 of those rows, which Intersect keeps and
    // Subtract removes.
    document.Select(EllipseMask(6, 4, {2, 0, 6, 4}, false), GetParam().mode);
    // With no selection held, a blank 6x4 mask is compared, whose rows read all dots.
    EXPECT_EQ(TextOf(document.HasSelection() ? document.Selection() : SelectionMask(6, 4)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SelectModes,
                         ::testing::Values(ModeCase{SelectMode::Replace, {"...##.", "..####", "..####", "...##."}},
                                           ModeCase{SelectMode::Add, {"...##.", "######", "######", "...##."}},
                                           ModeCase{SelectMode::Subtract, {"......", "##....", "##....", "......"}},
                                           ModeCase{SelectMode::Intersect, {"......", "..#...", "..#...", "......"}}));

TEST(SelectionShapes, AntialiasedEdgesCarryTheCoveredFraction) {
    // A triangle over two pixels: the diagonal halves the pixels it crosses.
    const std::vector<EdgePoint> triangle{{0, 0}, {2, 0}, {0, 2}};
    const SelectionMask soft = PolygonMask(2, 2, triangle, true);
    EXPECT_EQ(soft.At(0, 0), 255);
    EXPECT_NEAR(soft.At(1, 0), 128, 1);
    EXPECT_NEAR(soft.At(0, 1), 128, 1);
    EXPECT_EQ(soft.At(1, 1), 0);
    // An ellipse's soft mask sums to its area within a pixel's worth.
    const SelectionMask ellipse = EllipseMask(40, 30, {2, 3, 38, 27}, true);
    double sum = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) sum += ellipse.At(x, y) / 255.0;
    // The 36 by 24 box gives semi-axes 18 and 12, an area of π·18·12 ≈ 678.6 pixels.
    EXPECT_NEAR(sum, M_PI * 18 * 12, 2.0);
    EXPECT_EQ(ellipse.Bounds(), (Rect{2, 3, 38, 27}));
    // A loop crossing itself: its two wings, a pixel in when its centre is.
    const std::vector<EdgePoint> bowtie{{0, 0}, {4, 3}, {4, 0}, {0, 3}};
    EXPECT_EQ(TextOf(PolygonMask(4, 3, bowtie, false)), (std::vector<std::string>{"#..#", "####", "#..#"}));
    // An outline of two points is no shape.
    EXPECT_TRUE(PolygonMask(4, 4, std::vector<EdgePoint>{{0, 0}, {3, 3}}, true).IsEmpty());
}

TEST(MagicWand, ToleranceAndReach) {
    // Two areas of red apart, a darker red joining nothing, and a grey bar between.
    Bitmap picture(5, 3);
    for (int y = 0; y < 3; ++y) {
        picture.SetPixel(0, y, RGB(200, 0, 0));
        picture.SetPixel(1, y, RGB(190, 0, 0));
        picture.SetPixel(2, y, RGB(90, 90, 90));
        picture.SetPixel(3, y, RGB(200, 0, 0));
        picture.SetPixel(4, y, RGB(200, 0, 0));
    }
    // Wand from the red pixel at (0, 1); with everywhere set it takes every matching pixel, not
    // only those joined to the start.
    const auto wand = [&](int tolerance, bool everywhere) { return TextOf(WandMask(picture, {0, 1}, tolerance, everywhere)); };
    EXPECT_EQ(wand(0, false), (std::vector<std::string>{"#....", "#....", "#...."}));
    // 200 and 190 differ by 10, so tolerance 10 takes column 1 too: the limit is inclusive, while
    // the grey bar stays out.
    EXPECT_EQ(wand(10, false), (std::vector<std::string>{"##...", "##...", "##..."}));
    EXPECT_EQ(wand(0, true), (std::vector<std::string>{"#..##", "#..##", "#..##"}));
    // Tolerance 255 reaches the grey bar and, through it, columns 3 and 4.
    EXPECT_EQ(wand(255, false), (std::vector<std::string>{"#####", "#####", "#####"}));
    EXPECT_TRUE(WandMask(picture, {7, 1}, 32, false).IsEmpty());
    // Corners do not join areas, as the fill tool does not cross them.
    Bitmap diagonal(2, 2);
    diagonal.SetPixel(0, 0, kBlack);
    diagonal.SetPixel(1, 1, kBlack);
    EXPECT_EQ(TextOf(WandMask(diagonal, {0, 0}, 0, false)), (std::vector<std::string>{"#.", ".."}));
}

TEST(SelectionEdits, GrowShrinkInvertAndFeather) {
    SelectionMask mask = MaskOf({".......", ".......", ".......", "...#...", ".......", ".......", "......."});
    // Growing one pixel by 2 gives the diamond of pixels within city-block distance 2; shrinking
    // by 1 then leaves distance 1.
    GrowSelection(mask, 2);
    EXPECT_EQ(TextOf(mask), (std::vector<std::string>{".......", "...#...", "..###..", ".#####.", "..###..", "...#...", "......."}));
    ShrinkSelection(mask, 1);
    EXPECT_EQ(TextOf(mask), (std::vector<std::string>{".......", ".......", "...#...", "..###..", "...#...", ".......", "......."}));
    mask.Invert();
    // After inverting, the selected corners stretch the bounds over the whole 7x7 mask.
    EXPECT_EQ(mask.Bounds(), (Rect{0, 0, 7, 7}));
    // Feathering spreads a square's edge symmetrically and keeps its middle.
    SelectionMask square = RectangleMask(31, 31, {5, 5, 26, 26});
    // The square covers columns 5 to 25, so each of those is the first column inside its edge and
    // they must match; column 3, outside, gains some selection while column 5 loses some.
    FeatherSelection(square, 4);
    EXPECT_EQ(square.At(15, 15), 255);
    EXPECT_EQ(square.At(5, 15), square.At(25, 15));
    EXPECT_GT(square.At(3, 15), 0);
    EXPECT_LT(square.At(5, 15), 255);
}

TEST(SelectionOutline, RunsAlongTheEdgesOfHalfSelectedPixels) {
    const SelectionMask mask = MaskOf({"##.", "#..", "..."});
    // Edges run along pixel corners as x0, y0, x1, y1, and a run along one side is one edge: the
    // top of both pixels in row 0 is 0,0 to 2,0. The L of three pixels has six edges.
    const std::vector<OutlineEdge> expected{{0, 0, 2, 0}, {1, 1, 2, 1}, {0, 2, 1, 2}, {0, 0, 0, 2}, {2, 0, 2, 1}, {1, 1, 1, 2}};
    std::vector<OutlineEdge> edges = SelectionOutline(mask);
    // Both lists are sorted the same way so the comparison ignores the order SelectionOutline
    // returns.
    std::sort(edges.begin(), edges.end(), [](auto& a, auto& b) { return std::tie(a.x0, a.y0, a.x1) < std::tie(b.x0, b.y0, b.x1); });
    std::vector<OutlineEdge> sorted = expected;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return std::tie(a.x0, a.y0, a.x1) < std::tie(b.x0, b.y0, b.x1); });
    EXPECT_EQ(edges, sorted);
    EXPECT_TRUE(SelectionOutline(SelectionMask(3, 3)).empty());
}

TEST(SelectionEdits, CropAndAutocrop) {
    Bitmap picture(8, 6);
    picture.SetPixel(2, 1, kBlack);
    picture.SetPixel(5, 3, RGB(250, 250, 250));
    // With no colour given the white background is trimmed: marks at (2, 1) and (5, 3) give 2,1 to
    // 6,4. Tolerance 5 also trims the 250 grey, 5 off white, leaving only the black pixel.
    EXPECT_EQ(AutocropArea(picture, std::nullopt, 0), (Rect{2, 1, 6, 4}));
    EXPECT_EQ(AutocropArea(picture, std::nullopt, 5), (Rect{2, 1, 3, 2}));
    // Naming black as the colour to trim trims nothing from this white picture.
    EXPECT_EQ(AutocropArea(picture, kBlack, 0), (Rect{0, 0, 8, 6}));
    // A picture with nothing to keep crops to the single pixel at 0,0, not to an empty area.
    EXPECT_EQ(AutocropArea(Bitmap(4, 4), std::nullopt, 0), (Rect{0, 0, 1, 1}));
    const Bitmap pattern = testing::Pattern(8, 6);
    Bitmap cropped = pattern;
    // Corners given swapped still crop columns 2 to 5 and rows 1 to 3: 4 by 3.
    CropPicture(cropped, {6, 1, 2, 4});
    ASSERT_EQ(cropped.Width(), 4);
    ASSERT_EQ(cropped.Height(), 3);
    EXPECT_EQ(cropped.Pixel(0, 0), pattern.Pixel(2, 1));
    EXPECT_EQ(cropped.Pixel(3, 2), pattern.Pixel(5, 3));
    // An area wholly off the picture throws, and the picture keeps its size.
    EXPECT_THROW(CropPicture(cropped, {10, 10, 20, 20}), Error);
    EXPECT_EQ(cropped.Width(), 4);
}

TEST(SelectionEdits, ChangesStayInsideTheSelectionBlendedByIt) {
    const Bitmap original(3, 1);
    Bitmap changed(3, 1);
    for (int x = 0; x < 3; ++x) changed.SetPixel(x, 0, kBlack);
    SelectionMask mask(3, 1);
    mask.MutableRow(0)[1] = 255;
    mask.MutableRow(0)[2] = 128;
    mask.FindBounds();
    // Each pixel mixes changed and original by its mask byte: 0 keeps white, 255 takes black, and
    // 128 gives 255 − 128 = 127.
    KeepChangeInside(changed, original, mask);
    EXPECT_EQ(changed.Pixel(0, 0), kWhite);
    EXPECT_EQ(changed.Pixel(1, 0), kBlack);
    EXPECT_EQ(changed.Pixel(2, 0), RGB(127, 127, 127));
}

TEST(SelectionEdits, TheFillToolFillsOnlyTheSelection) {
    PaintingDocument document(nullptr);
    document.Open(Bitmap(6, 6), "t");
    document.Select(RectangleMask(6, 6, {0, 0, 3, 6}));
    TkryDrawImage& canvas = document.Canvas();
    canvas.Shape = "floodfill";
    canvas.Canvas().SetBrushColor(kBlack);
    // The click at (4, 4) lies outside the selected columns 0 to 2, yet the fill lands inside them
    // and not beyond.
    canvas.MouseDown(MouseButton::Left, {}, 4, 4);
    canvas.MouseUp(MouseButton::Left, {}, 4, 4);
    EXPECT_EQ(canvas.Picture().Pixel(2, 5), kBlack);
    EXPECT_EQ(canvas.Picture().Pixel(3, 0), kWhite);
    // A change of size drops the selection: the fill is the whole picture's again.
    canvas.Picture().SetSize(7, 6);
    document.RecordStep(canvas.Picture().Bounds(), "Resize");
    EXPECT_FALSE(document.HasSelection());
}

// Placed pixels of a 3x2 pattern.
class PlacedPixels : public ::testing::TestWithParam<Resampling> {};

// Placement is left, top, width, height and turn; here the lifted 3 by 2 area at its own place and
// size, unturned. Every resampling must return the same pixels and coverage, and a whole-pixel
// shift of (+7, −2) only moves the area: 1 + 7 = 8, 1 − 2 = −1, even off the picture.
TEST_P(PlacedPixels, TheSourcesOwnPlaceAndWholeShiftsGiveItBackExactly) {
    const Bitmap pattern = testing::Pattern(5, 4);
    SelectionMask mask = RectangleMask(5, 4, {1, 1, 4, 3});
    const CoveredPixels lifted = LiftSelection(pattern, mask);
    FloatPlacement placement{1, 1, 3, 2, 0};
    const CoveredPixels same = PlacePixels(lifted, placement, GetParam());
    EXPECT_EQ(same.area, (Rect{1, 1, 4, 3}));
    EXPECT_TRUE(testing::Same(same.pixels, lifted.pixels));
    EXPECT_EQ(same.coverage, lifted.coverage);
    placement.left += 7;
    placement.top -= 2;
    const CoveredPixels shifted = PlacePixels(lifted, placement, GetParam());
    EXPECT_EQ(shifted.area, (Rect{8, -1, 11, 1}));
    EXPECT_TRUE(testing::Same(shifted.pixels, lifted.pixels));
}

INSTANTIATE_TEST_SUITE_P(Each, PlacedPixels, ::testing::Values(Resampling::Nearest, Resampling::Bilinear, Resampling::Bicubic));

TEST(PlacedPixels, NearestNeighbourDoublesAndQuarterTurnsExactly) {
    const Bitmap pattern = testing::Pattern(3, 2);
    const CoveredPixels lifted = WholePicture(pattern);
    // Nearest at double size gives placed pixel (x, y) the source pixel (x/2, y/2).
    const CoveredPixels doubled = PlacePixels(lifted, {0, 0, 6, 4, 0}, Resampling::Nearest);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(doubled.pixels.Pixel(x, y), pattern.Pixel(x / 2, y / 2));
    // A quarter turn clockwise about the centre: a 4x2 box stands 2x4.
    const Bitmap wide = testing::Pattern(4, 2);
    const CoveredPixels turned = PlacePixels(WholePicture(wide), {0, 0, 4, 2, M_PI / 2}, Resampling::Nearest);
    // The 4 by 2 box turns about its centre (2, 1); its half-extents swap to 1 and 2, giving
    // columns 1 to 3 and rows −1 to 3, and placed pixel (x, y) reads source (y, 1 − x).
    ASSERT_EQ(turned.area, (Rect{1, -1, 3, 3}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(turned.pixels.Pixel(x, y), wide.Pixel(y, 1 - x)) << x << "," << y;
}

TEST(PlacedPixels, BilinearHalfwayIsTheMeanAndEdgesFadeOut) {
    Bitmap two(2, 1);
    two.SetPixel(0, 0, kBlack);
    const CoveredPixels lifted = WholePicture(two);
    // Stretched to four pixels: centres at 0.25 and 0.75 of each source pixel.
    const CoveredPixels wide = PlacePixels(lifted, {0, 0, 4, 1, 0}, Resampling::Bilinear);
    EXPECT_EQ(RedOf(wide.pixels.Pixel(0, 0)), 0);
    // Placed pixel 1 sits at source 0.75, a quarter of the way from the black centre at 0.5 to the
    // white at 1.5: 255·0.25 ≈ 64. Pixel 2 is three quarters, 191; pixel 0, before the first
    // centre, stays black.
    EXPECT_EQ(RedOf(wide.pixels.Pixel(1, 0)), 64);
    EXPECT_EQ(RedOf(wide.pixels.Pixel(2, 0)), 191);
    EXPECT_EQ(wide.coverage[0], 191);  // half a source pixel beyond the edge is outside
    Bitmap onto(4, 1);
    CompositeOver(onto, wide);
    // Black at coverage 191 over white leaves 255 − 191 = 64.
    EXPECT_EQ(onto.Pixel(0, 0), RGB(64, 64, 64));
}

// Turning by 30 degrees about the centre with bilinear sampling, against
// ImageMagick's -distort SRT with the same interpolation and edge pixels
// repeated beyond the picture, over the pixels the turned picture covers wholly.
TEST(PlacedPixels, BilinearTurnAgreesWithImageMagick) {
    Bitmap smooth(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) smooth.SetPixel(x, y, RGB(x * 10, y * 15, (x + y) * 6));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dotsmith-turn-test";
    std::filesystem::create_directories(folder);
    const std::string in = (folder / "in.png").string(), out = (folder / "out.ppm").string();
    SavePictureFile(in, smooth);
    const std::string command = "convert '" + in + "' -filter point -interpolate bilinear -virtual-pixel edge " +
                                "-distort SRT '12,8 1 30' '" + out + "'";
    // '12,8 1 30' turns by 30 degrees at scale 1 about the centre of the 24 by 16 picture, as the
    // placement below does; the test stops here if convert cannot run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Bitmap reference = LoadPictureFile(out);
    const CoveredPixels turned = PlacePixels(WholePicture(smooth), {0, 0, 24, 16, M_PI / 6}, Resampling::Bilinear);
    int compared = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const int tx = x - turned.area.left, ty = y - turned.area.top;
            // Only pixels the turned picture covers wholly are compared, so faded edges do not
            // count; subtracting the area's corner turns picture coordinates into the turned
            // bitmap's.
            if (tx < 0 || ty < 0 || tx >= turned.area.Width() || ty >= turned.area.Height() || turned.CoverageAt(tx, ty) != 255) continue;
            const Colour ours = turned.pixels.Pixel(tx, ty), theirs = reference.Pixel(x, y);
            for (const auto channel : {RedOf, GreenOf, BlueOf}) ASSERT_NEAR(channel(ours), channel(theirs), 2) << x << "," << y;
            ++compared;
        }
    }
    // Requiring more than 150 compared pixels keeps the check from passing on almost nothing.
    EXPECT_GT(compared, 150);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dotsmith
