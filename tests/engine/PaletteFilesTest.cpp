// Palette files read and written, the colours a picture uses most, and the
// swatches the colour map draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "colormaps/PaletteFiles.h"
#include "colormaps/PaletteSwatches.h"
#include "core/Error.h"

namespace dotsmith {
namespace {

// Copies a string's characters as bytes, so text fixtures can be fed to ParsePalette.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Gives the lowest `bytes` bytes of value, least significant first; Little(3, 4) gives 3, 0, 0, 0.
std::vector<uint8_t> Little(uint32_t value, int bytes) {
    std::vector<uint8_t> out;
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
    return out;
}

// A RIFF palette of the colours, an unrelated chunk before its data chunk.
std::vector<uint8_t> RiffPalette(const std::vector<Colour>& colours, int droppedBytes = 0) {
    std::vector<uint8_t> data = Little(0x0300, 2);
    for (uint8_t b : Little(uint32_t(colours.size()), 2)) data.push_back(b);
    for (const Colour c : colours) data.insert(data.end(), {uint8_t(RedOf(c)), uint8_t(GreenOf(c)), uint8_t(BlueOf(c)), 0});
    std::vector<uint8_t> body = Bytes("PAL note");
    for (uint8_t b : Little(3, 4)) body.push_back(b);
    // The pad byte makes the next chunk start at an even offset, as RIFF requires.
    body.insert(body.end(), {'a', 'b', 'c', 0});  // odd size, padded
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    for (uint8_t b : Little(uint32_t(data.size()), 4)) body.push_back(b);
    body.insert(body.end(), data.begin(), data.end());
    std::vector<uint8_t> file = Bytes("RIFF");
    for (uint8_t b : Little(uint32_t(body.size()), 4)) file.push_back(b);
    file.insert(file.end(), body.begin(), body.end());
    file.resize(file.size() - size_t(droppedBytes));
    return file;
}

// Entry i is (i, 255 - i, i / 2), so the first colours are RGB(0, 255, 0) and RGB(1, 254, 0); 256
// entries make 768 bytes, and the count adds four more for 772.
std::vector<uint8_t> AdobeTable(int count, bool withCount) {
    std::vector<uint8_t> file;
    for (int i = 0; i < 256; ++i) file.insert(file.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    // The count goes high byte first and is followed by two 0xFF bytes.
    if (withCount) file.insert(file.end(), {uint8_t(count >> 8), uint8_t(count), 0xFF, 0xFF});
    return file;
}

std::string ManyGimpColours(int count) {
    std::string text = "GIMP Palette\n";
    // Colour i has red i mod 256 and blue i / 256, so 257 colours end with 0 0 1 and all of them
    // differ.
    for (int i = 0; i < count; ++i) text += std::to_string(i % 256) + " 0 " + std::to_string(i / 256) + "\n";
    return text;
}

TEST(PaletteFiles, ReadsEachKindAndRefusesDamagedOnesWithAReason) {
    struct Case {
        const char* what;
        std::string fileName;
        std::vector<uint8_t> bytes;
        std::string name;                // expected, when read
        std::vector<Colour> firstColours;
        size_t count;
        std::string refusal;             // a part of the message, when refused
    };
    const std::vector<Case> cases = {
        {"gpl with name, comments, odd spacing and CR LF", "/p/warm.gpl",
         Bytes("GIMP Palette\r\nName:   Warm tones \r\nColumns: 4\r\n# a comment\r\n\r\n255\t  0 0  Red\r\n"
               "  10 20   30\r\n#   0 0 0 not a colour\r\n1 2 3 Name with 4 5 6\r\n"),
         "Warm tones", {RGB(255, 0, 0), RGB(10, 20, 30), RGB(1, 2, 3)}, 3, ""},
        {"gpl without a name takes the file's", "/p/plain.gpl", Bytes("GIMP Palette\n0 0 255\n"), "plain",
         {RGB(0, 0, 255)}, 1, ""},
        {"gpl of 257 colours", "/p/many.gpl", Bytes(ManyGimpColours(257)), "many", {RGB(0, 0, 0), RGB(1, 0, 0)}, 257, ""},
        {"gpl of no colour", "/p/empty.gpl", Bytes("GIMP Palette\nName: Empty\n# nothing\n"), "", {}, 0,
         "holds no colour"},
        {"gpl with a channel out of range", "/p/bad.gpl", Bytes("GIMP Palette\n1 2 3\n300 0 0\n"), "", {}, 0,
         "line 3 is not a colour"},
        {"gpl with a word for a number", "/p/bad.gpl", Bytes("GIMP Palette\nred 0 0\n"), "", {}, 0, "line 2"},
        {"jasc", "/p/jasc.pal", Bytes("JASC-PAL\r\n0100\r\n2\r\n255 255 0\r\n0 128 64\r\n"), "jasc",
         {RGB(255, 255, 0), RGB(0, 128, 64)}, 2, ""},
        {"jasc short of its count", "/p/jasc.pal", Bytes("JASC-PAL\n0100\n3\n1 1 1\n"), "", {}, 0,
         "promises 3 colours but holds 1"},
        {"jasc of no colour", "/p/jasc.pal", Bytes("JASC-PAL\n0100\n0\n"), "", {}, 0, "holds no colour"},
        {"riff", "/p/riff.pal", RiffPalette({RGB(9, 8, 7), RGB(200, 100, 50)}), "riff",
         {RGB(9, 8, 7), RGB(200, 100, 50)}, 2, ""},
        {"riff cut short", "/p/riff.pal", RiffPalette({RGB(9, 8, 7), RGB(200, 100, 50)}, 5), "", {}, 0, "past the end"},
        {"act of 256", "/p/table.act", AdobeTable(0, false), "table", {RGB(0, 255, 0), RGB(1, 254, 0)}, 256, ""},
        {"act with a count", "/p/table.act", AdobeTable(5, true), "table", {RGB(0, 255, 0)}, 5, ""},
        {"act of the wrong length", "/p/table.act", std::vector<uint8_t>(700, 1), "", {}, 0, "768 or 772 bytes"},
        {"act claiming too many", "/p/table.act", AdobeTable(257, true), "", {}, 0, "claims 257"},
        {"anything else", "/p/notes.pal", Bytes("hello\n"), "", {}, 0, "not a GIMP, JASC or RIFF palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refusal must be an Error whose message names both the file and the reason; any other
        // exception escapes and fails the test.
        if (!c.refusal.empty()) {
            try {
                ParsePalette(c.bytes, c.fileName);
                ADD_FAILURE() << "read";
            } catch (const Error& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(c.fileName), std::string::npos) << message;
                EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
            }
            continue;
        }
        const Palette palette = ParsePalette(c.bytes, c.fileName);
        EXPECT_EQ(palette.name, c.name);
        // The count is asserted first, so the comparison of leading colours below never reads past
        // the palette.
        ASSERT_EQ(palette.colours.size(), c.count);
        EXPECT_TRUE(std::equal(c.firstColours.begin(), c.firstColours.end(), palette.colours.begin()));
    }
}

TEST(PaletteFiles, SavedGimpPaletteReadsBackTheSame) {
    // Uses a private folder under the system temp directory, which is removed at the end.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dotsmith-palette-test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "round.gpl").string();
    Palette palette{"Round trip", {}};
    for (int i = 0; i < 256; ++i) palette.colours.push_back(RGB(i, (i * 7) % 256, 255 - i));
    // Writes 256 distinct colours under a name; reading back must give the same name and the same
    // colours in order.
    WriteGimpPalette(path, palette);
    const Palette read = ReadPaletteFile(path);
    EXPECT_EQ(read.name, palette.name);
    EXPECT_EQ(read.colours, palette.colours);
    // Writing into a folder that does not exist throws Error.
    EXPECT_THROW(WriteGimpPalette((folder / "missing" / "x.gpl").string(), palette), Error);
    EXPECT_EQ(ReadPaletteFile(path).colours, palette.colours);  // left as it was
    std::filesystem::remove_all(folder);
}

TEST(PaletteFiles, MostUsedColoursComeFirstAndStopAtTheLimit) {
    Bitmap picture(30, 20);  // white: 600 pixels
    for (int x = 0; x < 30; ++x) picture.SetPixel(x, 0, RGB(1, 0, 0));  // 30
    for (int x = 0; x < 30; ++x) picture.SetPixel(x, 1, RGB(0, 0, 9));  // 30, a higher value
    for (int x = 0; x < 10; ++x) picture.SetPixel(x, 2, RGB(5, 5, 5));  // 10
    // White keeps 530 pixels. The two colours of 30 tie; RGB(1, 0, 0) packs as 0x000001 and RGB(0,
    // 0, 9) as 0x090000, so the lower packed value comes first.
    EXPECT_EQ(MostUsedColours(picture), (std::vector<Colour>{kWhite, RGB(1, 0, 0), RGB(0, 0, 9), RGB(5, 5, 5)}));
    // A limit keeps only the leading colours of that order.
    EXPECT_EQ(MostUsedColours(picture, 2), (std::vector<Colour>{kWhite, RGB(1, 0, 0)}));
    Bitmap many(300, 1);
    for (int x = 0; x < 300; ++x) many.SetPixel(x, 0, RGB(x % 256, x / 256, 0));
    // 300 distinct colours are cut to 256 when no limit is given.
    EXPECT_EQ(MostUsedColours(many).size(), 256u);
}

// Every pixel of the drawn swatches is the colour SwatchAt names there, or
// the background where it names none; every colour shows.
TEST(PaletteSwatches, DrawingAndPickingAgree) {
    // Every palette colour has blue 255, so this background can never pass for a swatch.
    const Colour background = RGB(212, 208, 200);
    for (const size_t count : {size_t(1), size_t(16), size_t(257), size_t(4096)}) {
        Palette palette{"p", {}};
        // Red i mod 200 and green i / 200 keep all 4096 colours distinct, so a pixel's colour
        // identifies its index.
        for (size_t i = 0; i < count; ++i) palette.colours.push_back(RGB(int(i % 200), int(i / 200), 255));
        const Bitmap drawn = DrawSwatches(palette, 153, 152, background);
        std::vector<bool> shown(count);
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                const auto index = SwatchAt(count, 153, 152, x, y);
                ASSERT_EQ(drawn.Pixel(x, y), index ? palette.colours[*index] : background) << count << " " << x << "," << y;
                if (index) shown[*index] = true;
            }
        }
        // Each index must appear at least once, so the layout hides no colour.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), true), ptrdiff_t(count)) << count;
    }
    // 38 times 4 is 152, the height, so the sixteen swatches fill the shorter side exactly.
    EXPECT_EQ(SwatchGridFor(16, 153, 152).pitch, 38);  // a 4 x 4 grid of large swatches
}

}  // namespace
}  // namespace dotsmith
