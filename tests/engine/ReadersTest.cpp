/*
 * Loads a table of fixture files and checks that each goes to the expected reader and decodes to a
 * known pattern. Every row names a file, the description ChooseReader should pick from its bytes
 * and path, a function building the expected bitmap, and a tolerance passed to SamePicture. The
 * main test also checks that a fresh load is unmodified and that the reader's header-only readSize
 * agrees with the loaded size. Further tests check the Photo CD base image, the drawing of
 * metafile figures, and the transparency flag a load returns.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FormatFixtures.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith {
namespace {

using namespace dotsmith::testing;

// Expected pictures are built from the shared fixture patterns: colours, greys and black and
// white.
Bitmap Colours() { return PatternOf(kPatternColours); }
Bitmap Greys() { return PatternOf(kPatternGreys); }
Bitmap Mono() { return PatternOf(kPatternMono); }

// Transparent parts of a picture come out white.
Bitmap WhiteWhere(Bitmap b, const std::function<bool(int x, int y, Colour c)>& transparent) {
    // b is taken by value, so the caller's pattern is untouched; every pixel for which the
    // predicate holds, given its position and colour, becomes white.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (transparent(x, y, b.Pixel(x, y))) b.SetPixel(x, y, kWhite);
    return b;
}

// A file that says its rows are stored from the bottom up, holding the
// pattern's rows top first, shows the pattern upside down.
Bitmap UpsideDown(const Bitmap& b) {
    // Row y goes to row Height() - 1 - y: with 4 rows, row 0 lands at 3 and row 3 at 0.
    Bitmap flipped(b.Width(), b.Height());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) flipped.SetPixel(x, b.Height() - 1 - y, b.Pixel(x, y));
    return flipped;
}

// One row of the table: the fixture's file name, the expected reader description, a builder for
// the expected picture called during the check, and the tolerance given to SamePicture, 0 unless
// set.
struct Fixture {
    const char* file;
    const char* reader;
    std::function<Bitmap()> expected;
    int tolerance = 0;
};

// Transparent fixtures expect white where their transparent pixels are, in column 0, row 0 or on
// the red pixels; the bottom-up TIFF expects the pattern flipped; the JPEG and Lab fixtures get a
// tolerance.
const Fixture kFixtures[] = {
    {"pattern.bmp", "Windows bitmaps", Colours},
    {"pattern-8bit.bmp", "Windows bitmaps", Colours},
    {"pattern-4bit.rle", "Windows bitmaps", Colours},
    {"pattern-rle8.bmp", "Windows bitmaps", Colours},
    {"pattern-rle4.bmp", "Windows bitmaps", Colours},
    {"pattern-565.bmp", "Windows bitmaps", Colours},
    {"pattern-32bit.bmp", "Windows bitmaps", Colours},
    {"pattern-core.bmp", "Windows bitmaps", Colours},
    {"pattern.dib", "Windows bitmaps", Colours},
    {"mono.bmp", "Windows bitmaps", Mono},
    {"pattern-alpha.ico", "Windows icons", [] { return WhiteWhere(Colours(), [](int x, int, Colour) { return x == 0; }); }},
    {"pattern-mask.ico", "Windows icons", [] { return WhiteWhere(Colours(), [](int, int y, Colour) { return y == 0; }); }},
    {"pattern.wmf", "Windows metafiles", Colours},
    {"pattern-plain.wmf", "Windows metafiles", Colours},
    {"pattern.emf", "Windows metafiles", Colours},
    {"pattern.jpg", "JPG images", Colours, 3},
    {"pattern-cmyk.jpg", "JPG images", Colours, 3},
    {"grey.jpeg", "JPG images", Greys, 3},
    {"pattern.tga", "Truevision images", Colours},
    {"pattern-rle32.tga", "Truevision images", Colours},
    {"pattern-mapped.tga", "Truevision images", Colours},
    {"pattern-mapped-rle.vda", "Truevision images", Colours},
    {"pattern-16bit.tga", "Truevision images", Colours},
    {"grey.tga", "Truevision images", Greys},
    {"grey-rle.icb", "Truevision images", Greys},
    {"pattern-unrecognised.tga", "Truevision images", Colours},
    {"pattern.tif", "Tagged image file format images", Colours},
    {"pattern-lzw.tiff", "Tagged image file format images", Colours},
    {"pattern-strips.tif", "Tagged image file format images", Colours},
    {"pattern-bottom-up.tif", "Tagged image file format images", [] { return UpsideDown(Colours()); }},
    {"mono-g4.fax", "Tagged image file format images", Mono},
    {"mono-g3.tif", "Tagged image file format images", Mono},
    {"pattern.eps", "Encapsulated Postscript images", Colours},
    {"pattern.pcx", "ZSoft Paintbrush images", Colours},
    {"pattern-24bit.pcc", "ZSoft Paintbrush images", Colours},
    {"pattern-ega.scr", "ZSoft Paintbrush images", Colours},
    {"mono.pcx", "ZSoft Paintbrush images", Mono},
    {"pattern.rla", "Alias/Wavefront images", Colours},
    {"pattern.sgi", "SGI images", Colours},
    {"pattern-rle.rgb", "SGI images", Colours},
    {"pattern-16bit.rgba", "SGI images", Colours},
    {"grey.bw", "SGI images", Greys},
    {"pattern.psd", "Photoshop images", Colours},
    {"pattern-rle.pdd", "Photoshop images", Colours},
    {"pattern-cmyk.psd", "Photoshop images", Colours},
    {"pattern-indexed.psd", "Photoshop images", Colours},
    {"pattern-lab.psd", "Photoshop images", Colours, 12},  // 8-bit Lab is coarse where a channel nears 0
    {"grey-16bit.psd", "Photoshop images", Greys},
    {"mono.psd", "Photoshop images", Mono},
    {"pattern.ppm", "Portable map images", Colours},
    {"pattern-plain.ppm", "Portable map images", Colours},
    {"pattern-16bit.ppm", "Portable map images", Colours},
    {"grey.pgm", "Portable map images", Greys},
    {"grey-plain.pgm", "Portable map images", Greys},
    {"mono.pbm", "Portable map images", Mono},
    {"mono-plain.pbm", "Portable map images", Mono},
    {"pattern.cel", "Autodesk images", Colours},
    {"pattern.pic", "Autodesk images", Colours},
    {"pattern.cut", "Dr. Halo images", Colours},
    // Without its .pal file a CUT picture shows its indices as greys.
    {"grey.cut", "Dr. Halo images", [] { return PatternOf(std::array{RGB(0, 0, 0), RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)}); }},
    {"pattern.psp", "Paintshop Pro images", Colours},
    {"pattern-indexed.psp", "Paintshop Pro images", Colours},
    {"pattern-v3.psp", "Paintshop Pro images", Colours},
    {"pattern-indexed-v3.psp", "Paintshop Pro images", Colours},
    // Masks, alpha and repeated channels are passed over undecoded.
    {"pattern-extra-channels.psp", "Paintshop Pro images", Colours},
    {"pattern.png", "Portable network graphic images", Colours},
    {"pattern-interlaced.png", "Portable network graphic images", Colours},
    {"pattern-16bit.png", "Portable network graphic images", Colours},
    {"pattern-indexed.png", "Portable network graphic images", Colours},
    {"grey.png", "Portable network graphic images", Greys},
    {"grey-16bit.png", "Portable network graphic images", Greys},
    {"pattern-alpha.png", "Portable network graphic images", [] { return WhiteWhere(Colours(), [](int x, int, Colour) { return x == 0; }); }},
    // Content comes before the extension.
    {"png-named.tga", "Portable network graphic images", Colours},
    {"pattern.gif", "GIF Bitmap", Colours},
    {"pattern-interlaced.gif", "GIF Bitmap", Colours},
    {"pattern-transparent.gif", "GIF Bitmap", [] { return WhiteWhere(Colours(), [](int, int, Colour c) { return c == RGB(255, 0, 0); }); }},
};

TEST(Readers, EveryFixtureLoadsThroughItsReaderAsThePattern) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        // ChooseReader sees both the bytes and the path, and its description must match the
        // table's.
        const std::string path = FixturePath(f.file);
        const auto bytes = ReadFileBytes(path);
        const PictureFormat& reader = ChooseReader(bytes, path);
        EXPECT_EQ(reader.description, f.reader);
        // The picture is checked through LoadPicture, which is given only the path.
        const Bitmap picture = LoadPicture(path);
        EXPECT_TRUE(SamePicture(f.expected(), picture, f.tolerance));
        // A freshly loaded picture counts as unmodified.
        EXPECT_FALSE(picture.Modified());
        // The header alone gives the size the pixels have.
        const PictureSize size = reader.readSize(bytes);
        EXPECT_EQ(size.width, picture.Width());
        EXPECT_EQ(size.height, picture.Height());
    }
}

TEST(Readers, PhotoCdBaseImageIsConvertedFromPhotoYcc) {
    const Bitmap picture = LoadPicture(FixturePath("pattern.pcd"));
    ASSERT_EQ(picture.Width(), 768);
    ASSERT_EQ(picture.Height(), 512);
    const std::array<Colour, 4> colours = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(200, 200, 40)};
    // The 768 by 512 base image holds bands: x / 96 / 2 is x / 192, giving four columns, and y /
    // 64 eight rows; the colour index is their sum mod 4, so at x 200, y 70 it is (1 + 1) % 4 = 2,
    // the blue. A tolerance of 3 allows for the colour conversion.
    Bitmap expected(768, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 768; ++x) expected.SetPixel(x, y, colours[size_t(x / 96 / 2 + y / 64) % 4]);
    EXPECT_TRUE(SamePicture(expected, picture, 3));
}

TEST(Readers, MetafileFiguresAreDrawnWithTheirPenAndBrush) {
    // shapes.wmf is 60 by 40; single pixels on the ellipse's edge, the polygon's corner and the
    // polyline must carry the pen colour, and a corner outside every figure stays white.
    const Bitmap picture = LoadPicture(FixturePath("shapes.wmf"));
    ASSERT_EQ(picture.Width(), 60);
    ASSERT_EQ(picture.Height(), 40);
    const Colour blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0);
    EXPECT_EQ(picture.Pixel(20, 20), blue);  // the ellipse's left edge
    EXPECT_EQ(picture.Pixel(2, 2), blue);    // the polygon's first corner
    EXPECT_EQ(picture.Pixel(54, 34), blue);  // on the polyline
    EXPECT_EQ(picture.Pixel(0, 39), kWhite);  // the paper
    // Yellow pixels in the 16 by 16 box from 22,12 to 37,27 are counted: more than 20 shows the
    // hatch was drawn, fewer than all 256 shows it is a hatch and not a solid fill.
    size_t hatched = 0;
    for (int y = 12; y < 28; ++y)
        for (int x = 22; x < 38; ++x) hatched += picture.Pixel(x, y) == yellow;
    EXPECT_GT(hatched, 20u);  // the cross hatch inside the ellipse
    EXPECT_LT(hatched, 16u * 16u);
}

TEST(Readers, ALoadSaysWhetherTransparentPartsWereLaidOverWhite) {
    // Each case says whether the load should report transparent parts laid over white; the indexed
    // PNG, plain GIF, JPEG and BMP are expected to report false.
    const struct {
        const char* fixture;
        bool transparent;
    } cases[] = {
        {"pattern-alpha.png", true},     {"pattern-indexed.png", false}, {"pattern.png", false},
        {"pattern-transparent.gif", true}, {"pattern.gif", false},       {"pattern-mask.ico", true},
        {"pattern.jpg", false},          {"pattern.bmp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const LoadedPicture loaded = LoadPictureFileNoting(FixturePath(c.fixture));
        EXPECT_EQ(loaded.transparencyOnWhite, c.transparent);
        // The noting load must give the same pixels as LoadPictureFile; only the flag is extra.
        EXPECT_TRUE(loaded.picture.Pixels() == LoadPictureFile(FixturePath(c.fixture)).Pixels());
    }
}

}  // namespace
}  // namespace dotsmith
