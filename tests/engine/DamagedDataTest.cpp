#include <gtest/gtest.h>

#include <filesystem>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "formats/classic/Gif.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"
#include "formats/classic/Tiff.h"

namespace dotsmith {
namespace {

namespace fs = std::filesystem;
using namespace dotsmith::testing;
using Bytes = std::vector<uint8_t>;

void PutLE(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
void PutBE(Bytes& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}
void Append(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }

// The message of reading bytes as a file named name; empty when it loads.
std::string LoadError(const Bytes& bytes, const std::string& name) {
    try {
        ChooseReader(bytes, name).read(bytes, name);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

#define EXPECT_REFUSED(bytes, name, text)                                     \
    do {                                                                      \
        const std::string message = LoadError(bytes, name);                   \
        EXPECT_NE(message.find(text), std::string::npos) << "got: " << message; \
    } while (0)

// A bottom-up BMP of width x height; extra is its colour table or masks.
Bytes Bmp(int width, int height, int bits, uint32_t compression, const Bytes& extra, const Bytes& pixels) {
    Bytes out = {'B', 'M'};
    const uint32_t pixelOffset = 14 + 40 + uint32_t(extra.size());
    PutLE(out, pixelOffset + uint32_t(pixels.size()), 4);
    PutLE(out, 0, 4);
    PutLE(out, pixelOffset, 4);
    PutLE(out, 40, 4);
    PutLE(out, uint32_t(width), 4);
    PutLE(out, uint32_t(height), 4);
    PutLE(out, 1, 2);
    PutLE(out, uint32_t(bits), 2);
    PutLE(out, compression, 4);
    PutLE(out, uint32_t(pixels.size()), 4);
    out.resize(out.size() + 8, 0);  // resolution
    PutLE(out, bits <= 8 ? uint32_t(extra.size() / 4) : 0, 4);
    PutLE(out, 0, 4);
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Bytes Rle8(int width, const Bytes& data) {
    Bytes padded = data;
    Append(padded, {0, 1});  // end of picture
    return Bmp(width, 2, 8, 1, {0, 0, 0, 0, 255, 255, 255, 0}, padded);
}

TEST(DamagedData, RunLengthBitmapRunsPastTheRowAreDamage) {
    // Width 4: a run of 5, a literal of 5, a move of 5, and moves that add
    // up past the row. Millions of moves once wrapped the column negative.
    const Bytes cases[] = {
        {5, 1},
        {0, 5, 1, 1, 1, 1, 1, 0},
        {0, 2, 5, 0},
        {0, 2, 3, 0, 0, 2, 2, 0},
        {0, 2, 4, 0, 1, 1},
    };
    for (const Bytes& data : cases) {
        EXPECT_REFUSED(Rle8(4, data), "x.bmp", "past the end of a row");
    }
    // A run that ends on the row's last pixel, then a move to its end, is whole.
    EXPECT_EQ(LoadError(Rle8(4, {4, 1, 0, 0, 0, 2, 0, 0}), "x.bmp"), "");
}

TEST(DamagedData, BitFieldMasksWithGapsAreRefused) {
    // 16-bit pixels, red 0xF00F with a gap; green and blue whole.
    Bytes masks;
    for (uint32_t mask : {0xF00Fu, 0x03E0u, 0x0010u}) PutLE(masks, mask, 4);
    EXPECT_REFUSED(Bmp(2, 1, 16, 3, masks, {0xFF, 0xFF, 0xFF, 0xFF}), "x.bmp", "a colour mask has gaps");
    masks.clear();
    for (uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) PutLE(masks, mask, 4);
    EXPECT_EQ(LoadError(Bmp(2, 1, 16, 3, masks, {0xFF, 0xFF, 0xFF, 0xFF}), "x.bmp"), "");
}

TEST(DamagedData, TruncatedJpegSaysWhatLibjpegSaid) {
    const Bytes whole = ReadFileBytes(FixturePath("pattern.jpg"));
    for (size_t cut : {size_t(2), size_t(40), whole.size() / 2 + 80}) {
        SCOPED_TRACE(cut);
        const Bytes truncated(whole.begin(), whole.end() - long(cut));
        EXPECT_REFUSED(truncated, "x.jpg", "Cannot load image. JPEG: Premature end of JPEG file.");
    }
}

// A one-channel run-length SGI picture of 2 x 1 whose row is the given runs.
Bytes SgiRow(const Bytes& runs) {
    Bytes out;
    PutBE(out, 474, 2);
    Append(out, {1, 1});
    PutBE(out, 2, 2);  // dimensions
    PutBE(out, 2, 2);
    PutBE(out, 1, 2);
    PutBE(out, 1, 2);
    out.resize(512, 0);
    PutBE(out, 520, 4);  // the row's start
    PutBE(out, uint32_t(runs.size()), 4);
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

// A one-channel RLA picture of 2 x 1 whose row is the given runs.
Bytes RlaRow(const Bytes& runs) {
    Bytes out(8, 0);
    for (uint32_t v : {0u, 1u, 0u, 0u}) PutBE(out, v, 2);  // active window: left, right, bottom, top
    PutBE(out, 1, 2);                                       // frame
    PutBE(out, 0, 2);                                       // byte channels
    PutBE(out, 1, 2);                                       // one colour channel
    PutBE(out, 0, 4);                                       // no matte, no auxiliary
    PutBE(out, 0xFFFE, 2);
    out.resize(658, 0);
    PutBE(out, 8, 2);
    out.resize(740, 0);
    PutBE(out, 744, 4);
    PutBE(out, uint32_t(runs.size()), 2);
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

TEST(DamagedData, RunLengthRowsThatEndShortAreReported) {
    EXPECT_EQ(LoadError(SgiRow({0x82, 7, 9, 0}), "x.sgi"), "");
    EXPECT_REFUSED(SgiRow({0x81, 7, 0}), "x.sgi", "SGI: a row ends short");
    EXPECT_EQ(LoadError(RlaRow({0xFE, 7, 9}), "x.rla"), "");
    EXPECT_REFUSED(RlaRow({0xFF, 7}), "x.rla", "RLA: a row ends short");
}

// A GIF screen and image of width x height with two bytes of picture data.
Bytes GifOf(int width, int height) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutLE(out, uint32_t(width), 2);
    PutLE(out, uint32_t(height), 2);
    Append(out, {0x80, 0, 0, 0, 0, 0, 255, 255, 255, ','});
    PutLE(out, 0, 4);
    PutLE(out, uint32_t(width), 2);
    PutLE(out, uint32_t(height), 2);
    Append(out, {0, 2, 2, 0x84, 0x51, 0, ';'});
    return out;
}

// The writer's GIF of picture, its screen set to screenWidth x screenHeight
// and its image moved to (left, top).
Bytes GifPlaced(const Bitmap& picture, int screenWidth, int screenHeight, int left, int top) {
    Bytes gif = EncodeGif(picture);
    const auto put = [&](size_t at, int value) {
        gif[at] = uint8_t(value);
        gif[at + 1] = uint8_t(value >> 8);
    };
    put(6, screenWidth);
    put(8, screenHeight);
    size_t at = 13 + ((gif[10] & 0x80) ? 3 * (size_t(2) << (gif[10] & 7)) : 0);
    while (gif[at] == '!') {  // extensions: label, then sub-blocks up to an empty one
        for (at += 2; gif[at] != 0; at += size_t(gif[at]) + 1) {
        }
        ++at;
    }
    EXPECT_EQ(gif[at], ',');
    put(at + 1, left);
    put(at + 3, top);
    return gif;
}

// A Dr. Halo picture whose rows each hold one pixel of a run.
Bytes CutOf(int width, int height) {
    Bytes out;
    PutLE(out, uint32_t(width), 2);
    PutLE(out, uint32_t(height), 2);
    PutLE(out, 0, 2);
    for (int y = 0; y < height; ++y) Append(out, {2, 0, 0x81, 0});
    return out;
}

// Sets a field of a little-endian TIFF's first directory to one long value.
Bytes WithTiffField(Bytes tiff, uint16_t tag, uint32_t value) {
    const auto u16 = [&](size_t at) { return uint16_t(tiff[at] | tiff[at + 1] << 8); };
    const size_t directory = tiff[4] | tiff[5] << 8 | tiff[6] << 16 | size_t(tiff[7]) << 24;
    for (size_t entry = directory + 2; entry < directory + 2 + 12 * size_t(u16(directory)); entry += 12) {
        if (u16(entry) != tag) continue;
        Bytes field;
        PutLE(field, 4, 2);  // long
        PutLE(field, 1, 4);
        PutLE(field, value, 4);
        std::copy(field.begin(), field.end(), tiff.begin() + long(entry) + 2);
        return tiff;
    }
    ADD_FAILURE() << "no field " << tag;
    return tiff;
}

// The 8 x 6 fax fixture claiming more pixels than its data codes.
Bytes FaxLargerThanItsData(uint32_t width, uint32_t rows) {
    const Bytes fax = ReadFileBytes(FixturePath("mono-g4.fax"));
    return WithTiffField(WithTiffField(WithTiffField(fax, 256, width), 257, rows), 278, rows);
}

TEST(DamagedData, PicturesTheFileCannotHoldAreRefusedBeforeAllocating) {
    // Each would take tens of megabytes; the file gives a few bytes, far less
    // than even the format's densest coding needs.
    EXPECT_REFUSED(GifOf(4000, 4000), "x.gif", "GIF: file is truncated");
    EXPECT_REFUSED(CutOf(4000, 4000), "x.cut", "CUT: file is truncated");
    // As the fuzzers found it: 4096 x 61184 from 190 bytes, where even one
    // bit a row needs 7648.
    EXPECT_REFUSED(FaxLargerThanItsData(4096, 61184), "x.tif", "TIFF: file is truncated");
    // 1793 x 65535 in one strip of a codec with no tight bound (zstd), from
    // the few hundred bytes of an 8 x 6 picture.
    const Bytes tiff = ReadFileBytes(FixturePath("pattern.tif"));
    const Bytes vast = WithTiffField(
        WithTiffField(WithTiffField(WithTiffField(tiff, 256, 1793), 257, 65535), 278, 65535), 259, 50000);
    EXPECT_REFUSED(vast, "x.tif", "TIFF: file is truncated");
}

// The picture is the logical screen and an image placed beyond it is cut
// off, as browsers show it: a frame far out made a vast picture of a few bytes.
TEST(DamagedData, GifImagesAreClippedToTheirScreen) {
    Bitmap image(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) image.SetPixel(x, y, RGB(40 * x, 80 * y, 200));
    const auto placed = [&](int width, int height, int left, int top) {
        Bitmap expected(width, height);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) expected.SetPixel(left + x, top + y, image.Pixel(x, y));
        return expected;
    };
    const struct {
        const char* what;
        int screenWidth, screenHeight, left, top;
        Bitmap expected;
    } cases[] = {
        {"far past the screen", 4, 3, 54693, 1784, Bitmap(4, 3)},
        {"partly past the screen", 5, 4, 2, 2, placed(5, 4, 2, 2)},
        {"inside a larger screen", 9, 7, 3, 1, placed(9, 7, 3, 1)},
        {"on a screen of no size", 0, 0, 30000, 9, image},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes gif = GifPlaced(image, c.screenWidth, c.screenHeight, c.left, c.top);
        EXPECT_TRUE(SamePicture(c.expected, ReadGif(gif)));
        const PictureSize size = ReadGifSize(gif);
        EXPECT_EQ(size.width, c.expected.Width());
        EXPECT_EQ(size.height, c.expected.Height());
    }
}

TEST(DamagedData, FaxRowsTheCodecCannotDecodeAreDamage) {
    // Six rows of data behind a header that promises a hundred.
    const std::string message = LoadError(FaxLargerThanItsData(8, 100), "x.tif");
    EXPECT_EQ(message.rfind("Cannot load image. TIFF: ", 0), 0u) << message;
}

TEST(DamagedData, TiffSizeIsReadFromTheHeaderAlone) {
    const PictureSize size = ReadTiffSize(FaxLargerThanItsData(8, 100));
    EXPECT_EQ(size.width, 8);
    EXPECT_EQ(size.height, 100);
}

TEST(DamagedData, GifRefusesSidesPast16BitsAndWritesNoFile) {
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "damaged";
    fs::create_directories(dir);
    for (const auto& [w, h] : {std::pair{65536, 1}, std::pair{1, 65536}}) {
        const std::string path = (dir / "wide.gif").string();
        fs::remove(path);
        try {
            SavePictureFile(path, Bitmap(w, h));
            ADD_FAILURE() << w << " x " << h << " written";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("wider or taller than 65535 pixels"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_NO_THROW(EncodeGif(Bitmap(65535, 1)));
}

}  // namespace
}  // namespace dotsmith
