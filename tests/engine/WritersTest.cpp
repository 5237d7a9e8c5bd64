/*
 * Checks the picture writers end to end. Each test saves through SavePictureFile, which picks a
 * writer from the file's extension, then reads the file back and compares it with what was
 * painted. Lossless formats must return the same pixels. JPEG, WebP and AVIF are measured with
 * Psnr against a floor, and WebP and AVIF are read back through the libwebp and libavif decoders
 * rather than the program's own readers. Other tests look at the raw bytes written, at settings a
 * format refuses, and at what survives a failed save or a save through a link.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <avif/avif.h>
#include <webp/decode.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/classic/Bmp.h"
#include "formats/registry/FileIO.h"
#include "formats/classic/Gif.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"
#include "formats/writers/PictureWriters.h"
#include "formats/classic/Png.h"
#include "formats/writers/Quantize.h"

namespace dotsmith {
namespace {

namespace fs = std::filesystem;
using namespace dotsmith::testing;

// A smooth photo-like picture: gradients in all three channels, far more
// than 256 colours.
Bitmap Gradient(int w, int h) {
    // Each channel runs from 0 to 255 across the picture: for a width of 120, x = 119 gives red
    // 119 * 255 / 119 = 255. Both sides must exceed 1, or the divisions are by zero.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, RGB(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2)));
    return b;
}

// Counts distinct colours by putting each pixel into an ordered set, so repeats collapse.
size_t CountColours(const Bitmap& b) {
    std::set<Colour> colours;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) colours.insert(b.Pixel(x, y));
    return colours.size();
}

// Makes the writers folder on every call, so a test may name any file without setting up first; a
// repeated name overwrites the earlier file.
std::string Scratch(const std::string& name) {
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "writers";
    fs::create_directories(dir);
    return (dir / name).string();
}

// ROUND.PNG checks that an upper-case extension still picks the PNG writer.
TEST(Writers, PatternRoundTripsThroughEachWriterExactly) {
    const Bitmap pattern = PatternOf(kPatternColours);
    for (const char* name : {"round.bmp", "round.gif", "round.png", "ROUND.PNG"}) {
        SCOPED_TRACE(name);
        SavePictureFile(Scratch(name), pattern);
        EXPECT_TRUE(SamePicture(pattern, LoadPicture(Scratch(name))));
    }
}

// Looks at the leading bytes only: a 'B' opening the BMP, the six-byte GIF89a signature, and
// whatever LooksLikePng tests.
TEST(Writers, EachWriterWritesItsOwnFormat) {
    const Bitmap pattern = PatternOf(kPatternColours);
    for (const char* name : {"a.bmp", "a.gif", "a.png"}) SavePictureFile(Scratch(name), pattern);
    EXPECT_EQ(ReadFileBytes(Scratch("a.bmp"))[0], 'B');
    const auto gif = ReadFileBytes(Scratch("a.gif"));
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_TRUE(LooksLikePng(ReadFileBytes(Scratch("a.png"))));
}

// A painting read from a GIF file is written as real BMP data when BMP is asked.
TEST(Writers, GifPaintingSavedAsBmpIsBmp) {
    // The saved bytes are read with ReadBmp directly rather than through LoadPicture, so only real
    // BMP data can pass.
    const Bitmap fromGif = LoadPicture(FixturePath("pattern.gif"));
    SavePictureFile(Scratch("from-gif.bmp"), fromGif);
    const auto bytes = ReadFileBytes(Scratch("from-gif.bmp"));
    EXPECT_TRUE(LooksLikeBmp(bytes));
    EXPECT_TRUE(SamePicture(fromGif, ReadBmp(bytes)));
}

TEST(Writers, PngKeepsEveryColourOfAPhoto) {
    const Bitmap photo = Gradient(120, 90);
    // Proves the photo really holds more than 256 colours, so an exact PNG round trip shows PNG is
    // not reduced to a palette.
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
        // Blocks start at 8 and stop while 16 more pixels remain, so the outer 8-pixel ring is
        // skipped; for 256 x 192 that is bx 8 to 240 and by 8 to 176.
        for (int bx = 8; bx + 16 <= photo.Width(); bx += 8) {
            std::array<double, 3> difference{};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    const Colour a = photo.Pixel(x, y), b = gif.Pixel(x, y);
                    difference[0] += RedOf(a) - RedOf(b);
                    difference[1] += GreenOf(a) - GreenOf(b);
                    difference[2] += BlueOf(a) - BlueOf(b);
                }
            // The signed difference is summed over the block's 64 pixels and must average under 2
            // levels per channel; keeping signs lets dither noise cancel where a band would not.
            for (double d : difference) ASSERT_LT(std::abs(d) / 64, 2.0) << "block at " << bx << ", " << by;
        }
    }
}

TEST(Writers, QuantizerKeepsFewColoursExactlyAndUsesWholePaletteOtherwise) {
    // The pattern fits without merging, so the palette holds just its colours; the 64 x 64
    // gradient fills all 256 entries, with one index per pixel.
    const IndexedPicture few = QuantizeTo256(PatternOf(kPatternColours));
    EXPECT_EQ(few.palette.size(), 4u);
    const IndexedPicture many = QuantizeTo256(Gradient(64, 64));
    EXPECT_EQ(many.palette.size(), 256u);
    EXPECT_EQ(many.indices.size(), 64u * 64u);
}

TEST(Writers, EmptyPictureIsRefusedAsGifAndNoFileIsMade) {
    const std::string path = Scratch("empty.gif");
    // The old file is removed first so the last check proves this save made nothing; the message
    // must name both the problem and the file.
    fs::remove(path);
    try {
        SavePictureFile(path, Bitmap());
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("empty picture"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("empty.gif"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(path));
}

// The pictures the lossy writers make are read back by the codecs' own
// decoders, so that a fault of ours on one side cannot hide one on the other.
Bitmap DecodeWebp(std::span<const uint8_t> bytes) {
    int w = 0, h = 0;
    // libwebp allocates the BGR buffer, and the unique_ptr hands it back through WebPFree on every
    // exit, the throw below included.
    const std::unique_ptr<uint8_t, void (*)(void*)> bgr(WebPDecodeBGR(bytes.data(), bytes.size(), &w, &h), WebPFree);
    if (!bgr) throw Error("libwebp cannot decode it");
    Bitmap picture(w, h);
    // Copies RowBytes bytes per row from the decoded buffer into each scanline, in the BGR order
    // asked of libwebp.
    for (int y = 0; y < h; ++y) std::copy_n(bgr.get() + size_t(y) * picture.RowBytes(), picture.RowBytes(), picture.ScanLine(y));
    return picture;
}

// Lets unique_ptr release a decoder through avifDecoderDestroy.
struct AvifDecoderDeleter {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
using AvifDecoder = std::unique_ptr<avifDecoder, AvifDecoderDeleter>;

// Parses the container only, so header fields such as yuvFormat can be read without decoding
// pixels; any failed step throws, and the owning pointer releases the decoder.
AvifDecoder ParsedAvif(std::span<const uint8_t> bytes) {
    AvifDecoder decoder(avifDecoderCreate());
    if (avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder.get()) != AVIF_RESULT_OK) {
        throw Error("libavif cannot parse it");
    }
    return decoder;
}

Bitmap DecodeAvif(std::span<const uint8_t> bytes) {
    // Decodes the first image, then converts its YUV planes to 8-bit BGR written straight into the
    // picture, starting at row 0 and stepping by the picture's row length.
    const AvifDecoder decoder = ParsedAvif(bytes);
    if (avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK) throw Error("libavif cannot decode it");
    Bitmap picture(int(decoder->image->width), int(decoder->image->height));
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, decoder->image);
    rgb.format = AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.pixels = picture.ScanLine(0);
    rgb.rowBytes = uint32_t(picture.RowBytes());
    if (avifImageYUVToRGB(decoder->image, &rgb) != AVIF_RESULT_OK) throw Error("libavif cannot convert it");
    return picture;
}

// WebP and AVIF go through their codecs' decoders; every other extension goes through the
// program's LoadPicture.
Bitmap DecodeWritten(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    const std::string ext = LowerExtension(path);
    if (ext == "webp") return DecodeWebp(bytes);
    if (ext == "avif") return DecodeAvif(bytes);
    return LoadPicture(path);
}

// Peak signal to noise over the three channels, in decibels; infinite when equal.
double Psnr(const Bitmap& expected, const Bitmap& actual) {
    // Squares the difference of every byte in each row, so each channel counts on its own; actual
    // is read at expected's size. One byte off by 1 in a 96 x 64 picture gives 10 * log10(65025 *
    // 18432), about 90.8 dB.
    double squares = 0;
    for (int y = 0; y < expected.Height(); ++y)
        for (size_t i = 0; i < expected.RowBytes(); ++i) {
            const double d = double(expected.ScanLine(y)[i]) - actual.ScanLine(y)[i];
            squares += d * d;
        }
    if (squares == 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 * double(expected.Width()) * expected.Height() * 3 / squares);
}

// Strong colours meeting at hard edges, where halving the colour resolution shows.
Bitmap ColourBlocks() {
    Bitmap b(64, 48);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, (x / 5 + y / 5) % 2 ? RGB(220, 30, 40) : RGB(20, 40, 200));
    return b;
}

// Gradients with a fine grain, as in a photo: the detail a lower quality gives up.
Bitmap Photo() {
    Bitmap b = Gradient(96, 64);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // The top 5 bits of the hashed position give 0 to 31, centred to -16 to 15; the same
            // grain goes into all three channels and is clamped to 0..255.
            const int grain = int((uint32_t(x * 7919 + y * 104729) * 2654435761u) >> 27) - 16;
            const Colour c = b.Pixel(x, y);
            b.SetPixel(x, y, RGB(std::clamp(RedOf(c) + grain, 0, 255), std::clamp(GreenOf(c) + grain, 0, 255),
                                 std::clamp(BlueOf(c) + grain, 0, 255)));
        }
    return b;
}

TEST(Writers, SaveDialogListsTheNewFormatsAfterTheFirstThree) {
    // Fixes the order and wording of the save filter. The ppm writer is found by WriterByExtension
    // yet not listed, extensions match in any case, and one with no writer gives null.
    EXPECT_EQ(BuildSaveFilter(),
              "Bitmap Files (*.bmp)|*.bmp|CompuServe Image (*.gif)|*.gif|"
              "Portable Network Graphic Image (*.png)|*.png|"
              "JPEG Image (*.jpg; *.jpeg; *.jpe; *.jfif)|*.jpg; *.jpeg; *.jpe; *.jfif|"
              "WebP Image (*.webp)|*.webp|AVIF Image (*.avif)|*.avif|TIFF Image (*.tif; *.tiff)|*.tif; *.tiff");
    EXPECT_EQ(WriterByExtension("photo.JPEG")->description, "JPEG Image");
    EXPECT_EQ(WriterByExtension("scan.Tiff")->description, "TIFF Image");
    EXPECT_EQ(WriterByExtension("raw.ppm")->description, "Portable Pixmap");
    EXPECT_EQ(WriterByExtension("photo.heic"), nullptr);
}

// Lossless writers give the pixels back exactly; lossy ones come close, and
// closer at a higher quality.
TEST(Writers, EveryNewWriterRoundTrips) {
    struct Case {
        const char* name;
        SaveOptions options;
        double leastPsnr;  // infinite: exact
    };
    // Infinity marks the exact cases, since Psnr returns it for identical pixels.
    const double exact = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"photo.tif", {}, exact},
        {"photo.webp", {.lossless = true}, exact},
        {"photo.jpg", {}, 35},
        {"photo.jpeg", {.quality = 50}, 30},
        {"photo.webp", {}, 33},
        {"photo.avif", {}, 32},
        {"photo.avif", {.quality = 95, .speed = 10}, 43},
    };
    const Bitmap painting = Photo();
    for (const Case& c : cases) {
        // An unset quality shows as 0 in the trace.
        SCOPED_TRACE(c.name + std::string(" quality ") + std::to_string(c.options.quality.value_or(0)));
        SavePictureFile(Scratch(c.name), painting, c.options);
        const Bitmap back = DecodeWritten(Scratch(c.name));
        ASSERT_EQ(back.Width(), painting.Width());
        ASSERT_EQ(back.Height(), painting.Height());
        const double psnr = Psnr(painting, back);
        // Lossy cases must also stay below infinity, so a lossy writer that made an exact copy
        // fails.
        if (c.leastPsnr == exact) {
            EXPECT_TRUE(SamePicture(painting, back));
        } else {
            EXPECT_GE(psnr, c.leastPsnr);
            EXPECT_LT(psnr, exact);
        }
    }
}

TEST(Writers, QualityTradesSizeForFidelity) {
    const Bitmap painting = Photo();
    for (const char* ext : {"jpg", "webp", "avif"}) {
        SCOPED_TRACE(ext);
        const std::string low = Scratch(std::string("low.") + ext), high = Scratch(std::string("high.") + ext);
        // At quality 20 each lossy format must give a smaller file and score more than 5 dB below
        // quality 95.
        SavePictureFile(low, painting, SaveOptions{.quality = 20});
        SavePictureFile(high, painting, SaveOptions{.quality = 95});
        EXPECT_LT(fs::file_size(low), fs::file_size(high));
        EXPECT_LT(Psnr(painting, DecodeWritten(low)) + 5, Psnr(painting, DecodeWritten(high)));
    }
}

// The horizontal and vertical sampling of the first (luma) component of
// a baseline frame: 0x11 when colour keeps every pixel, 0x22 when halved.
int JpegLumaSampling(const std::vector<uint8_t>& jpeg) {
    // Starts after the two-byte start-of-image marker and takes the first baseline frame marker FF
    // C0. Byte 11 past it is the first component's sampling, after length, precision, height,
    // width, component count and id. Gives -1 when there is no such frame.
    for (size_t i = 2; i + 11 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return jpeg[i + 11];
    }
    return -1;
}

// Strong colours meeting at hard edges blur once colour is halved, below 90.
TEST(Writers, ColourKeepsFullResolutionFromQuality90) {
    const Bitmap blocks = ColourBlocks();
    // 89 and 90 sit on either side of the threshold; both files are rewritten on every pass.
    for (const int quality : {89, 90, 100}) {
        SCOPED_TRACE(quality);
        const bool full = quality >= 90;
        SavePictureFile(Scratch("chroma.jpg"), blocks, SaveOptions{.quality = quality});
        EXPECT_EQ(JpegLumaSampling(ReadFileBytes(Scratch("chroma.jpg"))), full ? 0x11 : 0x22);
        SavePictureFile(Scratch("chroma.avif"), blocks, SaveOptions{.quality = quality, .speed = 10});
        const auto avif = ReadFileBytes(Scratch("chroma.avif"));
        // Read from the parsed header alone: 4:4:4 keeps full colour resolution, while 4:2:0
        // halves it both ways.
        EXPECT_EQ(ParsedAvif(avif)->image->yuvFormat, full ? AVIF_PIXEL_FORMAT_YUV444 : AVIF_PIXEL_FORMAT_YUV420);
        for (const char* name : {"chroma.jpg", "chroma.avif"}) {
            // In both formats the score passes 25 dB only when colour keeps full resolution.
            EXPECT_EQ(Psnr(blocks, DecodeWritten(Scratch(name))) > 25, full) << name;
        }
    }
}

// A painting saved as JPEG opens as it was painted in any viewer: the file
// holds a JFIF header and no Exif block that could turn it.
TEST(Writers, JpegCarriesNoOrientation) {
    SavePictureFile(Scratch("upright.jpg"), Photo());
    const auto jpeg = ReadFileBytes(Scratch("upright.jpg"));
    ASSERT_GT(jpeg.size(), 4u);
    // Bytes 0 and 1 are the start-of-image marker, and byte 2 is the FF of the marker that
    // follows.
    EXPECT_EQ(jpeg[3], 0xE0);  // APP0 right after the start of image
    const std::string text(jpeg.begin(), jpeg.end());
    EXPECT_EQ(text.find("Exif"), std::string::npos);
    // FF E1 is the APP1 marker an Exif block would sit in; the whole file is searched.
    EXPECT_EQ(text.find(std::string("\xFF\xE1", 2)), std::string::npos);
}

TEST(Writers, SettingsAFormatDoesNotTakeAreRefusedAndWriteNothing) {
    struct Case {
        const char* name;
        SaveOptions options;
        const char* problem;
    };
    const Case cases[] = {
        {"a.png", {.quality = 80}, "PNG files take no quality"},
        {"a.jpg", {.lossless = true}, "JPEG files have no lossless mode"},
        {"a.tif", {.speed = 5}, "TIFF files take no speed"},
        {"a.jpg", {.quality = 0}, "quality must lie between 1 and 100"},
        {"a.webp", {.quality = 101}, "quality must lie between 1 and 100"},
        {"a.avif", {.speed = 11}, "speed must lie between 0 and 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each target is removed before the try, so the closing check shows that a refused save
        // created nothing.
        fs::remove(Scratch(c.name));
        try {
            SavePictureFile(Scratch(c.name), Photo(), c.options);
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(Scratch(c.name)));
    }
}

// An encoder that refuses the picture, and a folder we may not write to,
// both leave the file that was there.
TEST(Writers, AFailedSaveLeavesTheOldFile) {
    const std::string path = Scratch("kept.webp");
    SavePictureFile(path, Photo());
    const auto before = ReadFileBytes(path);
    try {
        // A width of 16384 is refused by the WebP writer, and its message must give the limit and
        // the file's name, while the earlier bytes must survive.
        SavePictureFile(path, Bitmap(16384, 1));
        ADD_FAILURE() << "written";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("at most 16383 pixels"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("kept.webp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFileBytes(path), before);

    const fs::path locked = fs::path(Scratch("locked"));
    fs::create_directories(locked);
    // The folder starts writable so the first save succeeds; write permission is then taken away.
    fs::permissions(locked, fs::perms::owner_all);
    const std::string inside = (locked / "kept.jpg").string();
    SavePictureFile(inside, Photo());
    const auto old = ReadFileBytes(inside);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // A user such as root may still write to the folder, so the refusal is expected only when
    // access reports writing denied.
    const bool stillWritable = ::access(locked.c_str(), W_OK) == 0;  // as root
    if (!stillWritable) {
        EXPECT_THROW(SavePictureFile(inside, Gradient(8, 8)), Error);
    }
    // Write permission comes back before the read-back and any skip, so later runs can clear the
    // folder.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(inside), old);
    if (stillWritable) GTEST_SKIP() << "the folder cannot be locked against this user";
}

// A save through a symbolic link replaces the file the link points to, in
// its own folder, and keeps the link; nothing temporary is left behind.
TEST(Writers, SavingThroughASymbolicLinkReplacesItsTarget) {
    const fs::path folder = Scratch("linked");
    fs::remove_all(folder);
    fs::create_directories(folder / "pictures");
    const fs::path target = folder / "pictures" / "real.bmp";
    SavePictureFile(target.string(), Bitmap(3, 2));
    const fs::path link = folder / "link.bmp";
    // The link's target is relative and resolves from the link's own folder.
    fs::create_symlink(fs::path("pictures") / "real.bmp", link);
    const Bitmap picture = Gradient(9, 7);
    SavePictureFile(link.string(), picture);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(SamePicture(LoadPicture(target.string()), picture));
    size_t files = 0;
    // symlink_status counts the link as a link, not a file, so one regular file means the target
    // was replaced in place and nothing temporary remains.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) files += fs::is_regular_file(entry.symlink_status());
    EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace dotsmith
