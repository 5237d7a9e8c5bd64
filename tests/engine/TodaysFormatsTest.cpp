/*
 * Checks that the modern codecs load through content sniffing. Each test builds pictures in
 * memory, encodes them with a helper encoder for a row of kCodecs, writes the bytes to a scratch
 * file and loads them back through LoadPicture. Lossless codecs are compared pixel by pixel, lossy
 * ones only at the middle of each colour block within the codec's tolerance. Further tests cover
 * transparency composed over white, the first frame of animations, and HEIF grids against
 * libheif's own decoding. Others cover canvases or grids refused before large allocations, and the
 * message prefix that truncated files give.
 */
#include <gtest/gtest.h>

#include <libheif/heif.h>

#include <functional>
#include <string>
#include <vector>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/classic/Palette.h"
#include "formats/registry/PictureFormats.h"
#include "support/AllocationWatch.h"
#include "surface/Surface.h"
#include "support/EncodedPictures.h"
#include "support/HeifGrids.h"

namespace dotsmith {
namespace {

using namespace dotsmith::testing;

// Blocks() is therefore 64 x 32, and SameBlocks samples 8 pixels into each block, at (8, 8), (24,
// 8) and so on up to (56, 24).
constexpr int kBlock = 16;

// Four by two blocks of distinct colours, large enough that lossy codecs
// keep each block's middle near its colour.
Bitmap Blocks() {
    // Index i is block column i % 4 in row i / 4, so the first four colours fill the top row of
    // blocks.
    const std::array<Colour, 8> colours = {RGB(220, 30, 30),  RGB(30, 200, 40),  RGB(40, 50, 210), RGB(240, 220, 40),
                                           RGB(20, 20, 20),   RGB(250, 250, 250), RGB(200, 60, 200), RGB(40, 200, 200)};
    Bitmap b(4 * kBlock, 2 * kBlock);
    // The colour index is x / kBlock + 4 * (y / kBlock): pixel (20, 17) gives 1 + 4 * 1 = 5, the
    // near-white block.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, colours[size_t(x / kBlock + 4 * (y / kBlock))]);
    return b;
}

// The middle pixel of every block within tolerance, for lossy codecs.
::testing::AssertionResult SameBlocks(const Bitmap& expected, const Bitmap& actual, int tolerance) {
    // Sizes are checked first so that both pictures share the coordinates sampled below; a
    // mismatch fails with the actual size.
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height();
    }
    // The eight block middles are copied into 4 x 2 pictures, one pixel per block, so SamePicture
    // can compare them under the tolerance.
    Bitmap expectedMiddles(4, 2), actualMiddles(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Block (x, y) is sampled at its centre: for x = 3 and y = 1 that is pixel (56, 24).
            expectedMiddles.SetPixel(x, y, expected.Pixel(x * kBlock + kBlock / 2, y * kBlock + kBlock / 2));
            actualMiddles.SetPixel(x, y, actual.Pixel(x * kBlock + kBlock / 2, y * kBlock + kBlock / 2));
        }
    }
    return SamePicture(expectedMiddles, actualMiddles, tolerance);
}

// One row of the codec table: the scratch file name, the description RecogniseByContent must
// report, the format name that opens the reader's error messages, an encoder from RGBA to file
// bytes, and the tolerance Matches uses.
struct Codec {
    const char* file;
    const char* reader;
    const char* format;  // as the reader's messages name it
    std::function<std::vector<uint8_t>(const RgbaPicture&)> encode;
    int tolerance;  // 0: lossless, every pixel exact
};

// Every table-driven test below runs through all five rows; only lossy WebP (8) and HEIC (6) carry
// a tolerance, so only they are compared at block middles.
const Codec kCodecs[] = {
    {"lossless.webp", "WebP images", "WebP", [](const RgbaPicture& p) { return EncodeWebp(p, true); }, 0},
    {"lossy.webp", "WebP images", "WebP", [](const RgbaPicture& p) { return EncodeWebp(p, false); }, 8},
    {"lossless.avif", "AVIF images", "AVIF", [](const RgbaPicture& p) { return EncodeAvif(p); }, 0},
    {"photo.heic", "HEIF images", "HEIF", [](const RgbaPicture& p) { return EncodeHeic(p); }, 6},
    {"lossless.jxl", "JPEG XL images", "JPEG XL", [](const RgbaPicture& p) { return EncodeJxl({p}); }, 0},
};

::testing::AssertionResult Matches(const Codec& codec, const Bitmap& expected, const Bitmap& actual) {
    // Tolerance 0 selects an exact whole-picture comparison; any other value compares only the
    // eight block middles.
    return codec.tolerance == 0 ? SamePicture(expected, actual) : SameBlocks(expected, actual, codec.tolerance);
}

TEST(TodaysFormats, EachLoadsItsPictureRecognisedByContentWithItsSizeFromTheHeader) {
    for (const Codec& codec : kCodecs) {
        SCOPED_TRACE(codec.file);
        const std::vector<uint8_t> bytes = codec.encode(ToRgba(Blocks()));
        const PictureFormat* recognised = RecogniseByContent(bytes);
        // An ASSERT failure ends the whole test, not just this codec, since readSize below needs a
        // non-null format.
        ASSERT_NE(recognised, nullptr);
        EXPECT_EQ(recognised->description, codec.reader);
        // Content decides, whatever the name says.
        const Bitmap picture = LoadPicture(WriteScratch(std::string("misnamed-") + codec.file + ".bmp", bytes));
        EXPECT_TRUE(Matches(codec, Blocks(), picture));
        // A picture that has just been loaded must not count as modified.
        EXPECT_FALSE(picture.Modified());
        // readSize works from the encoded bytes, and its size must agree with the fully decoded
        // picture.
        const PictureSize size = recognised->readSize(bytes);
        EXPECT_EQ(size.width, picture.Width());
        EXPECT_EQ(size.height, picture.Height());
    }
}

TEST(TodaysFormats, TransparentPartsAreComposedOverWhite) {
    // The first column of blocks is clear, the second half covered.
    const auto alpha = [](int x, int) { return uint8_t(x < kBlock ? 0 : x < 2 * kBlock ? 128 : 255); };
    // Only the first two block columns (x below 2 * kBlock) are recomposed over white with their
    // alpha; the rest have alpha 255 and keep their colour.
    Bitmap expected = Blocks();
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < 2 * kBlock; ++x) {
            const Colour c = expected.Pixel(x, y);
            expected.SetPixel(x, y, OverWhite(RedOf(c), GreenOf(c), BlueOf(c), alpha(x, y)));
        }
    }
    for (const Codec& codec : kCodecs) {
        SCOPED_TRACE(codec.file);
        // The same blocks are encoded with the per-pixel alpha attached, so the decoder has to do
        // the composing.
        const std::vector<uint8_t> bytes = codec.encode(ToRgba(Blocks(), alpha));
        EXPECT_TRUE(Matches(codec, expected, LoadPicture(WriteScratch(codec.file, bytes))));
    }
}

TEST(TodaysFormats, AnimationsShowTheirFirstFrame) {
    // The second frame is a gradient unlike the blocks, so a loader that showed it instead of the
    // first would fail the exact comparison.
    Bitmap second(Blocks().Width(), Blocks().Height());
    for (int y = 0; y < second.Height(); ++y)
        for (int x = 0; x < second.Width(); ++x) second.SetPixel(x, y, RGB(x * 3, 0, y * 5));
    const std::vector<RgbaPicture> frames = {ToRgba(Blocks()), ToRgba(second)};
    // Both animated files are compared with the first frame exactly, with no tolerance.
    EXPECT_TRUE(SamePicture(Blocks(), LoadPicture(WriteScratch("animated.webp", EncodeAnimatedWebp(frames)))));
    EXPECT_TRUE(SamePicture(Blocks(), LoadPicture(WriteScratch("animated.jxl", EncodeJxl(frames)))));
}

// The first frame is drawn on the animation's canvas, on white where it
// does not reach; but a canvas the frame's data cannot back is refused before
// it is allocated: a tiny frame once made a picture of 268 megapixels.
TEST(TodaysFormats, AnimationCanvasesMustBeBackedByTheirFirstFrame) {
    Bitmap sprite(16, 12);
    for (int y = 0; y < sprite.Height(); ++y)
        for (int x = 0; x < sprite.Width(); ++x) sprite.SetPixel(x, y, RGB(x * 15, y * 20, 90));
    // The expected result is the sprite drawn at (8, 6) on a fresh 40 x 30 picture, the same
    // canvas size and offset passed to AnimationOfOneFrame.
    Bitmap shown(40, 30);
    Surface(shown).Draw(8, 6, sprite);
    const std::vector<uint8_t> file = AnimationOfOneFrame(ToRgba(sprite), 40, 30, 8, 6);
    EXPECT_TRUE(SamePicture(shown, LoadPicture(WriteScratch("sprite.webp", file))));

    // A single 1 x 1 frame cannot back a canvas of 4000 or 16383 pixels a side; 16383 x 16383 is
    // the 268 megapixels named above.
    const RgbaPicture dot = ToRgba(Bitmap(1, 1));
    for (const int side : {4000, 16383}) {
        SCOPED_TRACE(side);
        const std::vector<uint8_t> vast = AnimationOfOneFrame(dot, side, side, 0, 0);
        try {
            LoadPicture(WriteScratch("vast-canvas.webp", vast));
            // Reaching this line means the load succeeded, and the file size shows how few bytes
            // declared the vast canvas.
            ADD_FAILURE() << "loaded from " << vast.size() << " bytes";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Cannot load image. WebP: file is truncated.");
        }
    }
}

// libheif's own decoding of a HEIF file, as its tools show it.
Bitmap DecodedByLibheif(const std::vector<uint8_t>& bytes) {
    // The three decoding steps are chained with &&, so a failure at any step leaves picture empty,
    // and the three release calls run whichever step failed.
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    Bitmap picture;
    if (heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code ==
            heif_error_Ok) {
        int stride = 0;
        // The interleaved RGB plane has 3 bytes per pixel, and its rows are stride bytes apart,
        // which may be more than width * 3.
        const uint8_t* rows = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        picture = Bitmap::Unfilled(heif_image_get_width(image, heif_channel_interleaved),
                                   heif_image_get_height(image, heif_channel_interleaved));
        for (int y = 0; y < picture.Height(); ++y) {
            // Each row is copied with red and blue swapped into the bitmap's reversed byte order.
            SwapRedAndBlue(rows + size_t(y) * size_t(stride), picture.RawScanLine(y), size_t(picture.Width()));
        }
    }
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return picture;
}

// Four tiles of 64 x 64 pixels that tell each other and their corners apart.
std::vector<RgbaPicture> GridTiles() {
    std::vector<RgbaPicture> tiles;
    for (int t = 0; t < 4; ++t) {
        Bitmap tile(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) tile.SetPixel(x, y, RGB(60 * t + x, 4 * y, 255 - 60 * t));
        tiles.push_back(ToRgba(tile));
    }
    return tiles;
}

// Grids of 64-pixel tiles as phones and cameras write them, whose longer
// side is a multiple of 64 or not: each decodes as libheif's own decoding.
TEST(TodaysFormats, HeifGridsDecodeAsLibheifDecodesThem) {
    const std::vector<RgbaPicture> tiles = GridTiles();
    for (const auto& [width, height] : {std::pair{4032, 3024}, std::pair{1024, 768}, std::pair{2048, 1536},
                                        std::pair{4000, 3000}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // Columns and rows round up to whole tiles: 4000 x 3000 needs 63 x 47 tiles, covering 4032
        // x 3008 pixels, more than the shape's size.
        const HeifGridShape shape{.columns = (width + 63) / 64, .rows = (height + 63) / 64, .width = width,
                                  .height = height};
        const std::vector<uint8_t> file =
            EncodeHeicGrid(tiles, shape, [](int column, int row) { return size_t(column * 3 + row) % 4; });
        const Bitmap expected = DecodedByLibheif(file);
        // An ASSERT here stops the test when libheif itself cannot decode the file, since an empty
        // expected picture would prove nothing.
        ASSERT_EQ(expected.Width(), width);
        EXPECT_TRUE(SamePicture(expected, LoadPicture(WriteScratch("grid.heic", file))));
    }
}

// A few hundred bytes declaring a thin 64 x 16000 picture whose grid is
// 15999 x 15999: refused before libheif allocates the grid's gigabytes.
TEST(TodaysFormats, HeifGridBeyondTheDeclaredPictureIsRefusedBeforeAllocating) {
    // The grid spans 15999 x 15999 pixels while the header declares 64 x 16000, and the loader
    // must reject that mismatch.
    const HeifGridShape shape{.width = 15999, .height = 15999, .declaredWidth = 64, .declaredHeight = 16000};
    // Only one tile is given, and every grid cell refers to it, which keeps the file small.
    const std::vector<uint8_t> file = EncodeHeicGrid({GridTiles()[0]}, shape, [](int, int) { return size_t(0); });
    const std::string path = WriteScratch("thin-vast-grid.heic", file);
    // The watch caps allocations at 256 MiB; afterwards no allocation may have been refused, and
    // less than 16 MiB may have been asked for in total.
    const AllocationWatch watch({.budget = size_t(256) << 20});
    try {
        LoadPicture(path);
        ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot load image. HEIF: the picture decodes to another size than the 64 x 16000 its "
                               "header declares.");
    }
    EXPECT_EQ(watch.Failures(), 0u);
    EXPECT_LT(watch.BytesAsked(), size_t(16) << 20);
}

TEST(TodaysFormats, TruncatedFilesFailWithTheReadersMessage) {
    for (const Codec& codec : kCodecs) {
        const std::vector<uint8_t> whole = codec.encode(ToRgba(Blocks()));
        // Three cut points per codec: 20 bytes, about half the file, and all but the last byte.
        for (const size_t kept : {size_t(20), whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(std::string(codec.file) + " cut to " + std::to_string(kept) + " bytes");
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + ptrdiff_t(kept));
            try {
                LoadPicture(WriteScratch(std::string("cut-") + codec.file, cut));
                ADD_FAILURE() << "loaded";
            } catch (const Error& e) {
                // Only the prefix naming the format is compared, so each reader may add its own
                // detail after the colon.
                const std::string expected = std::string("Cannot load image. ") + codec.format + ": ";
                EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace dotsmith
