#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/classic/Palette.h"
#include "formats/registry/PictureFormats.h"
#include "support/EncodedPictures.h"

namespace dotsmith {
namespace {

using namespace dotsmith::testing;

constexpr int kBlock = 16;

// Four by two blocks of distinct colours, large enough that lossy codecs
// keep each block's middle near its colour.
Bitmap Blocks() {
    const std::array<Colour, 8> colours = {RGB(220, 30, 30),  RGB(30, 200, 40),  RGB(40, 50, 210), RGB(240, 220, 40),
                                           RGB(20, 20, 20),   RGB(250, 250, 250), RGB(200, 60, 200), RGB(40, 200, 200)};
    Bitmap b(4 * kBlock, 2 * kBlock);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, colours[size_t(x / kBlock + 4 * (y / kBlock))]);
    return b;
}

// The middle pixel of every block within tolerance, for lossy codecs.
::testing::AssertionResult SameBlocks(const Bitmap& expected, const Bitmap& actual, int tolerance) {
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height();
    }
    Bitmap expectedMiddles(4, 2), actualMiddles(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            expectedMiddles.SetPixel(x, y, expected.Pixel(x * kBlock + kBlock / 2, y * kBlock + kBlock / 2));
            actualMiddles.SetPixel(x, y, actual.Pixel(x * kBlock + kBlock / 2, y * kBlock + kBlock / 2));
        }
    }
    return SamePicture(expectedMiddles, actualMiddles, tolerance);
}

struct Codec {
    const char* file;
    const char* reader;
    const char* format;  // as the reader's messages name it
    std::function<std::vector<uint8_t>(const RgbaPicture&)> encode;
    int tolerance;  // 0: lossless, every pixel exact
};

const Codec kCodecs[] = {
    {"lossless.webp", "WebP images", "WebP", [](const RgbaPicture& p) { return EncodeWebp(p, true); }, 0},
    {"lossy.webp", "WebP images", "WebP", [](const RgbaPicture& p) { return EncodeWebp(p, false); }, 8},
    {"lossless.avif", "AVIF images", "AVIF", [](const RgbaPicture& p) { return EncodeAvif(p); }, 0},
    {"photo.heic", "HEIF images", "HEIF", [](const RgbaPicture& p) { return EncodeHeic(p); }, 6},
    {"lossless.jxl", "JPEG XL images", "JPEG XL", [](const RgbaPicture& p) { return EncodeJxl({p}); }, 0},
};

::testing::AssertionResult Matches(const Codec& codec, const Bitmap& expected, const Bitmap& actual) {
    return codec.tolerance == 0 ? SamePicture(expected, actual) : SameBlocks(expected, actual, codec.tolerance);
}

TEST(TodaysFormats, EachLoadsItsPictureRecognisedByContentWithItsSizeFromTheHeader) {
    for (const Codec& codec : kCodecs) {
        SCOPED_TRACE(codec.file);
        const std::vector<uint8_t> bytes = codec.encode(ToRgba(Blocks()));
        const PictureFormat* recognised = RecogniseByContent(bytes);
        ASSERT_NE(recognised, nullptr);
        EXPECT_EQ(recognised->description, codec.reader);
        // Content decides, whatever the name says.
        const Bitmap picture = LoadPicture(WriteScratch(std::string("misnamed-") + codec.file + ".bmp", bytes));
        EXPECT_TRUE(Matches(codec, Blocks(), picture));
        EXPECT_FALSE(picture.Modified());
        const PictureSize size = recognised->readSize(bytes);
        EXPECT_EQ(size.width, picture.Width());
        EXPECT_EQ(size.height, picture.Height());
    }
}

TEST(TodaysFormats, TransparentPartsAreComposedOverWhite) {
    // The first column of blocks is clear, the second half covered.
    const auto alpha = [](int x, int) { return uint8_t(x < kBlock ? 0 : x < 2 * kBlock ? 128 : 255); };
    Bitmap expected = Blocks();
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < 2 * kBlock; ++x) {
            const Colour c = expected.Pixel(x, y);
            expected.SetPixel(x, y, OverWhite(RedOf(c), GreenOf(c), BlueOf(c), alpha(x, y)));
        }
    }
    for (const Codec& codec : kCodecs) {
        SCOPED_TRACE(codec.file);
        const std::vector<uint8_t> bytes = codec.encode(ToRgba(Blocks(), alpha));
        EXPECT_TRUE(Matches(codec, expected, LoadPicture(WriteScratch(codec.file, bytes))));
    }
}

TEST(TodaysFormats, AnimationsShowTheirFirstFrame) {
    Bitmap second(Blocks().Width(), Blocks().Height());
    for (int y = 0; y < second.Height(); ++y)
        for (int x = 0; x < second.Width(); ++x) second.SetPixel(x, y, RGB(x * 3, 0, y * 5));
    const std::vector<RgbaPicture> frames = {ToRgba(Blocks()), ToRgba(second)};
    EXPECT_TRUE(SamePicture(Blocks(), LoadPicture(WriteScratch("animated.webp", EncodeAnimatedWebp(frames)))));
    EXPECT_TRUE(SamePicture(Blocks(), LoadPicture(WriteScratch("animated.jxl", EncodeJxl(frames)))));
}

TEST(TodaysFormats, TruncatedFilesFailWithTheReadersMessage) {
    for (const Codec& codec : kCodecs) {
        const std::vector<uint8_t> whole = codec.encode(ToRgba(Blocks()));
        for (const size_t kept : {size_t(20), whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(std::string(codec.file) + " cut to " + std::to_string(kept) + " bytes");
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + ptrdiff_t(kept));
            try {
                LoadPicture(WriteScratch(std::string("cut-") + codec.file, cut));
                ADD_FAILURE() << "loaded";
            } catch (const Error& e) {
                const std::string expected = std::string("Cannot load image. ") + codec.format + ": ";
                EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace dotsmith
