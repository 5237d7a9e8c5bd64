#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/Bmp.h"
#include "formats/FileIO.h"
#include "formats/Gif.h"
#include "formats/PictureFile.h"
#include "formats/PictureFormats.h"
#include "formats/Png.h"
#include "formats/Quantize.h"

namespace dotsmith {
namespace {

namespace fs = std::filesystem;
using namespace dotsmith::testing;

// A smooth photo-like picture: gradients in all three channels, far more
// than 256 colours.
Bitmap Gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, RGB(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2)));
    return b;
}

size_t CountColours(const Bitmap& b) {
    std::set<Colour> colours;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) colours.insert(b.Pixel(x, y));
    return colours.size();
}

std::string Scratch(const std::string& name) {
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "writers";
    fs::create_directories(dir);
    return (dir / name).string();
}

TEST(Writers, PatternRoundTripsThroughEachWriterExactly) {
    const Bitmap pattern = PatternOf(kPatternColours);
    for (const char* name : {"round.bmp", "round.gif", "round.png", "ROUND.PNG"}) {
        SCOPED_TRACE(name);
        SavePictureFile(Scratch(name), pattern);
        EXPECT_TRUE(SamePicture(pattern, LoadPicture(Scratch(name))));
    }
}

TEST(Writers, EachWriterWritesItsOwnFormat) {
    const Bitmap pattern = PatternOf(kPatternColours);
    WriteBmpFile(Scratch("a.bmp"), pattern);
    WriteGifFile(Scratch("a.gif"), pattern);
    WritePngFile(Scratch("a.png"), pattern);
    EXPECT_EQ(ReadFileBytes(Scratch("a.bmp"))[0], 'B');
    const auto gif = ReadFileBytes(Scratch("a.gif"));
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_TRUE(LooksLikePng(ReadFileBytes(Scratch("a.png"))));
}

// A painting read from a GIF file is written as real BMP data when BMP is asked.
TEST(Writers, GifPaintingSavedAsBmpIsBmp) {
    const Bitmap fromGif = LoadPicture(FixturePath("pattern.gif"));
    WriteBmpFile(Scratch("from-gif.bmp"), fromGif);
    const auto bytes = ReadFileBytes(Scratch("from-gif.bmp"));
    EXPECT_TRUE(LooksLikeBmp(bytes));
    EXPECT_TRUE(SamePicture(fromGif, ReadBmp(bytes)));
}

TEST(Writers, PngKeepsEveryColourOfAPhoto) {
    const Bitmap photo = Gradient(120, 90);
    ASSERT_GT(CountColours(photo), 256u);
    EXPECT_TRUE(SamePicture(photo, ReadPng(EncodePng(photo))));
}

TEST(Writers, GifReducesAPhotoTo256ColoursWithoutBands) {
    const Bitmap photo = Gradient(256, 192);
    const Bitmap gif = ReadGif(EncodeGif(photo));
    EXPECT_LE(CountColours(gif), 256u);
    // Dithering keeps the average of every 8 x 8 block close to the
    // original, where plain nearest-colour mapping leaves visible steps.
    // (Blocks on the picture's edge hold the corners of the colour cube,
    // which no mix of palette colours reaches exactly.)
    for (int by = 8; by + 16 <= photo.Height(); by += 8) {
        for (int bx = 8; bx + 16 <= photo.Width(); bx += 8) {
            std::array<double, 3> difference{};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    const Colour a = photo.Pixel(x, y), b = gif.Pixel(x, y);
                    difference[0] += RedOf(a) - RedOf(b);
                    difference[1] += GreenOf(a) - GreenOf(b);
                    difference[2] += BlueOf(a) - BlueOf(b);
                }
            for (double d : difference) ASSERT_LT(std::abs(d) / 64, 2.0) << "block at " << bx << ", " << by;
        }
    }
}

TEST(Writers, QuantizerKeepsFewColoursExactlyAndUsesWholePaletteOtherwise) {
    const IndexedPicture few = QuantizeTo256(PatternOf(kPatternColours));
    EXPECT_EQ(few.palette.size(), 4u);
    const IndexedPicture many = QuantizeTo256(Gradient(64, 64));
    EXPECT_EQ(many.palette.size(), 256u);
    EXPECT_EQ(many.indices.size(), 64u * 64u);
}

TEST(Writers, EmptyPictureIsRefusedAsGifAndNoFileIsMade) {
    const std::string path = Scratch("empty.gif");
    fs::remove(path);
    try {
        WriteGifFile(path, Bitmap());
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("empty picture"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("empty.gif"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(path));
}

// A save through a symbolic link replaces the file the link points to, in
// its own folder, and keeps the link; nothing temporary is left behind.
TEST(Writers, SavingThroughASymbolicLinkReplacesItsTarget) {
    const fs::path folder = Scratch("linked");
    fs::remove_all(folder);
    fs::create_directories(folder / "pictures");
    const fs::path target = folder / "pictures" / "real.bmp";
    WriteBmpFile(target.string(), Bitmap(3, 2));
    const fs::path link = folder / "link.bmp";
    fs::create_symlink(fs::path("pictures") / "real.bmp", link);
    const Bitmap picture = Gradient(9, 7);
    SavePictureFile(link.string(), picture);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(SamePicture(LoadPicture(target.string()), picture));
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) files += fs::is_regular_file(entry.symlink_status());
    EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace dotsmith
