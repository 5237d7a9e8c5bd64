#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FormatFixtures.h"
#include "formats/colour/Orientation.h"
#include "formats/registry/PictureFormats.h"
#include "support/EncodedPictures.h"

namespace dotsmith {
namespace {

using namespace dotsmith::testing;

constexpr int kBlock = 8;

// A picture drawn from a layout of lettered 8 x 8 blocks, rows split by
// "/": "AB/CD" is two blocks wide and two high. Each letter has its colour.
Bitmap Scene(const std::string& layout) {
    const std::array<Colour, 8> colours = {RGB(220, 30, 30),  RGB(30, 200, 40),  RGB(40, 50, 210), RGB(240, 220, 40),
                                           RGB(20, 20, 20),   RGB(250, 250, 250), RGB(200, 60, 200), RGB(40, 200, 200)};
    std::vector<std::string> rows(1);
    for (const char c : layout) {
        if (c == '/') {
            rows.emplace_back();
        } else {
            rows.back() += c;
        }
    }
    Bitmap b(int(rows[0].size()) * kBlock, int(rows.size()) * kBlock);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, colours[size_t(rows[size_t(y / kBlock)][size_t(x / kBlock)] - 'A')]);
    return b;
}

// What the camera saw, and how each orientation stores it.
const char* const kUpright = "ABCD/EFGH";
const char* const kStoredAs[9] = {
    nullptr,
    "ABCD/EFGH",         // 1: as seen
    "DCBA/HGFE",         // 2: mirrored left to right
    "HGFE/DCBA",         // 3: half a turn
    "EFGH/ABCD",         // 4: mirrored top to bottom
    "AE/BF/CG/DH",       // 5: mirrored about the diagonal
    "DH/CG/BF/AE",       // 6: a quarter turn anticlockwise, shown turned clockwise
    "HD/GC/FB/EA",       // 7: mirrored about the other diagonal
    "EA/FB/GC/HD",       // 8: a quarter turn clockwise, shown turned anticlockwise
};

// Loads bytes through the registry and checks the header's size agrees.
Bitmap Load(const std::string& name, const std::vector<uint8_t>& bytes) {
    const Bitmap picture = LoadPicture(WriteScratch(name, bytes));
    const PictureSize size = ChooseReader(bytes, name).readSize(bytes);
    EXPECT_EQ(size.width, picture.Width());
    EXPECT_EQ(size.height, picture.Height());
    return picture;
}

TEST(PictureMetadata, JpegLoadsUprightInEveryExifOrientation) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (const bool littleEndian : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(orientation) + (littleEndian ? ", Intel order" : ""));
            const std::vector<uint8_t> jpeg = EncodeJpeg(ToRgba(Scene(kStoredAs[orientation])),
                                                         {.exif = ExifWithOrientation(orientation, littleEndian)});
            EXPECT_TRUE(SamePicture(Scene(kUpright), Load("turned.jpg", jpeg), 3));
        }
    }
}

// The JPEG reader turns a band of rows at a time while it decodes: a
// picture of several bands, the last one short, lands as the whole one
// turned afterwards does.
TEST(PictureMetadata, JpegTurnedWhileDecodingMatchesTheWholePictureTurned) {
    Bitmap stored(37, 150);
    for (int y = 0; y < stored.Height(); ++y)
        for (int x = 0; x < stored.Width(); ++x) stored.SetPixel(x, y, RGB(x * 6, y, (x * y) % 256));
    const Bitmap asStored = Load("stored.jpg", EncodeJpeg(ToRgba(stored)));
    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        const std::vector<uint8_t> jpeg = EncodeJpeg(ToRgba(stored), {.exif = ExifWithOrientation(orientation)});
        EXPECT_TRUE(SamePicture(Upright(asStored, orientation), Load("turned.jpg", jpeg)));
    }
}

TEST(PictureMetadata, OtherFormatsTurnAsTheirMetadataSays) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const auto stored = [](int orientation) { return ToRgba(Scene(kStoredAs[orientation])); };
    const std::vector<Case> cases = {
        {"EXIF chunk of WebP", EncodeWebp(stored(6), true, {.exif = ExifWithOrientation(6)})},
        {"eXIf chunk of PNG", EncodePng(stored(8), {.exif = ExifWithOrientation(8, true)})},
        {"AVIF turned a quarter anticlockwise", EncodeAvif(stored(8), {}, {.quarterTurns = 1})},
        {"AVIF mirrored left to right", EncodeAvif(stored(2), {}, {.mirror = 1})},
        {"AVIF turned three quarters, then mirrored top to bottom", EncodeAvif(stored(7), {}, {3, 0})},
        {"JPEG XL header", EncodeJxl({stored(5)}, {}, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SamePicture(Scene(kUpright), Load("turned", c.file)));
    }
}

// Display P3 colours and their sRGB values, worked out from the two
// spaces' primaries and white point. P3's own red lies beyond sRGB's and
// comes out as sRGB's red.
const std::array<std::pair<Colour, Colour>, 4> kP3ToSrgb = {{
    {RGB(255, 0, 0), RGB(255, 0, 0)},
    {RGB(200, 100, 50), RGB(215, 93, 31)},
    {RGB(100, 180, 90), RGB(65, 182, 77)},
    {RGB(128, 128, 128), RGB(128, 128, 128)},
}};

Bitmap Swatches(bool converted) {
    Bitmap b(int(kP3ToSrgb.size()) * kBlock, kBlock);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const auto& [p3, srgb] = kP3ToSrgb[size_t(x / kBlock)];
            b.SetPixel(x, y, converted ? srgb : p3);
        }
    return b;
}

TEST(PictureMetadata, EmbeddedProfilesConvertDisplayP3ToSrgb) {
    struct Carrier {
        const char* name;
        std::function<std::vector<uint8_t>(const RgbaPicture&, const Extras&)> encode;
        int tolerance;
    };
    const Carrier carriers[] = {
        {"p3.png", [](const RgbaPicture& p, const Extras& e) { return EncodePng(p, e); }, 1},
        {"p3.jpg", [](const RgbaPicture& p, const Extras& e) { return EncodeJpeg(p, e); }, 2},
        {"p3.tif", [](const RgbaPicture& p, const Extras& e) { return EncodeTiff(p, e); }, 1},
        {"p3.webp", [](const RgbaPicture& p, const Extras& e) { return EncodeWebp(p, true, e); }, 1},
        {"p3.avif", [](const RgbaPicture& p, const Extras& e) { return EncodeAvif(p, e); }, 1},
        {"p3.heic", [](const RgbaPicture& p, const Extras& e) { return EncodeHeic(p, e); }, 4},
        {"p3.jxl", [](const RgbaPicture& p, const Extras& e) { return EncodeJxl({p}, e); }, 1},
    };
    const RgbaPicture p3 = ToRgba(Swatches(false));
    for (const Carrier& carrier : carriers) {
        SCOPED_TRACE(carrier.name);
        const Bitmap loaded = Load(carrier.name, carrier.encode(p3, {.iccProfile = DisplayP3Profile()}));
        EXPECT_TRUE(SamePicture(Swatches(true), loaded, carrier.tolerance));
    }
}

// AVIF and HEIF files without a profile name their colours by code points.
TEST(PictureMetadata, ColoursNamedByCodePointsConvertToSrgb) {
    const RgbaPicture p3 = ToRgba(Swatches(false));
    const Extras displayP3{.primaries = 12, .transfer = 13};
    EXPECT_TRUE(SamePicture(Swatches(true), Load("p3.avif", EncodeAvif(p3, displayP3)), 1));
    EXPECT_TRUE(SamePicture(Swatches(true), Load("p3.heic", EncodeHeic(p3, displayP3)), 4));
    // BT.709's transfer on sRGB's primaries: greys lighter than sRGB's curve
    // makes them, worked out from the two curves.
    Bitmap greys(2 * kBlock, kBlock), expected(2 * kBlock, kBlock);
    for (int y = 0; y < kBlock; ++y)
        for (int x = 0; x < 2 * kBlock; ++x) {
            greys.SetPixel(x, y, x < kBlock ? RGB(64, 64, 64) : RGB(128, 128, 128));
            expected.SetPixel(x, y, x < kBlock ? RGB(79, 79, 79) : RGB(140, 140, 140));
        }
    EXPECT_TRUE(SamePicture(expected, Load("bt709.avif", EncodeAvif(ToRgba(greys), {.primaries = 1, .transfer = 1})), 1));
}

TEST(PictureMetadata, DamagedProfilesAreIgnored) {
    const std::vector<uint8_t> p3 = DisplayP3Profile();
    const std::vector<uint8_t> cutShort(p3.begin(), p3.begin() + ptrdiff_t(p3.size() / 2));
    std::vector<uint8_t> noise(600);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> tagsPastTheEnd = p3;
    tagsPastTheEnd[131] = 0xFF;  // the tag count's low byte: far more tags than the profile holds
    const RgbaPicture swatches = ToRgba(Swatches(false));
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged = {
        {"cut short", cutShort}, {"noise", noise}, {"tag count", tagsPastTheEnd}};
    for (const auto& [name, profile] : damaged) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SamePicture(Swatches(false), Load("damaged.jpg", EncodeJpeg(swatches, {.iccProfile = profile})), 2));
        EXPECT_TRUE(SamePicture(Swatches(false), Load("damaged.webp", EncodeWebp(swatches, true, {.iccProfile = profile}))));
    }
}

}  // namespace
}  // namespace dotsmith
