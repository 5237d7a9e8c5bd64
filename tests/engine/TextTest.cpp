/*
 * Checks TextRenderer against FreeType and HarfBuzz used directly. Layout must return HarfBuzz's
 * glyph ids and positions for Latin, Arabic and Devanagari, keep a right-to-left word's order
 * inside a left-to-right line, and take characters a font lacks from another font. Rendering must
 * match FreeType's own bitmaps for antialiased and monochrome text. Further tests cover line
 * alignment in the layout box, drawing a rendered image into a Bitmap in text and box colours, the
 * error for an unknown family, and DecodeUtf8. ShapedByHarfBuzz and the pixel test each open their
 * own FreeType library and face and release them before returning.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Error.h"
#include "text/FontLookup.h"
#include "text/TextRender.h"

namespace dotsmith {
namespace {

// The glyphs HarfBuzz gives for one run of text in a font file at a size: what
// the layout must place, in its order, at its advances.
std::vector<std::pair<unsigned, double>> ShapedByHarfBuzz(const std::string& path, double size, const std::string& text) {
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
    // The size is given in 26.6 fixed point at 72 dpi, so one point equals one pixel: size 32
    // becomes 2048.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 72, 72);
    // HarfBuzz takes its scale from the FreeType face, so its positions come back in 64ths of a
    // pixel too.
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    // Script, language and direction are guessed from the text, so the Arabic string is shaped
    // right to left and the Devanagari vowel sign is reordered.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    // The second call writes count again with the same value; both arrays hold one entry per
    // glyph.
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<std::pair<unsigned, double>> glyphs;
    double x = 0;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, not a character. Each x is the sum of the
        // earlier advances plus the glyph's own offset: advances of 640 and 512 put the third
        // glyph at 10 + 8 = 18 pixels before its offset.
        glyphs.emplace_back(infos[i].codepoint, x + positions[i].x_offset / 64.0);
        x += positions[i].x_advance / 64.0;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return glyphs;
}

struct Script {
    const char* family;
    const char* text;
    friend void PrintTo(const Script& script, std::ostream* out) { *out << script.family; }
};

class Scripts : public ::testing::TestWithParam<Script> {};

// Latin with a ligature-capable font, Arabic (joined, right to left) and
// Devanagari (a vowel sign drawn before its consonant): the glyphs and their
// places are HarfBuzz's.
TEST_P(Scripts, GlyphsAndPlacesAreHarfBuzzs) {
    // Every glyph must come from font 0, the requested family, so FontPath(0) is the file HarfBuzz
    // shapes with.
    TextStyle style;
    style.family = GetParam().family;
    style.sizePixels = 32;
    const TextRenderer renderer(style);
    const std::vector<PlacedGlyph> placed = renderer.Layout(GetParam().text);
    const auto expected = ShapedByHarfBuzz(renderer.FontPath(0), 32, GetParam().text);
    ASSERT_EQ(placed.size(), expected.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].glyph, expected[i].first) << i;
        // A 1e-9 tolerance allows only floating-point rounding, so the layout must keep HarfBuzz's
        // fractional positions.
        EXPECT_NEAR(placed[i].x, expected[i].second, 1e-9) << i;
        EXPECT_EQ(placed[i].font, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Scripts,
                         ::testing::Values(Script{"DejaVu Sans", "Office fjord"}, Script{"Noto Sans Arabic", "سلام عليكم"},
                                           Script{"Noto Sans Devanagari", "किताब हिन्दी"}));

// Latin then Arabic on one line: the Arabic word keeps its own right-to-left
// order after the Latin one, as HarfBuzz shapes it alone.
TEST(TextRender, ARightToLeftWordInALeftToRightLineKeepsItsOrder) {
    TextStyle style;
    style.family = "Noto Sans Arabic";
    const TextRenderer renderer(style);
    // The Arabic glyphs come last in the mixed line and must match the word laid out alone, both
    // in glyph ids and in spacing measured from the word's first glyph.
    const std::vector<PlacedGlyph> mixed = renderer.Layout("ab سلام");
    const std::vector<PlacedGlyph> word = renderer.Layout("سلام");
    ASSERT_GT(mixed.size(), word.size());
    const size_t first = mixed.size() - word.size();
    for (size_t i = 0; i < word.size(); ++i) {
        EXPECT_EQ(mixed[first + i].glyph, word[i].glyph) << i;
        EXPECT_NEAR(mixed[first + i].x - mixed[first].x, word[i].x - word[0].x, 1e-9) << i;
    }
}

TEST(TextRender, JoinedArabicDiffersFromItsLettersAlone) {
    TextStyle style;
    style.family = "Noto Sans Arabic";
    const TextRenderer renderer(style);
    std::set<unsigned> joined, alone;
    // Sets of glyph ids are compared: the joined word's set must differ from the union of the sets
    // for each letter laid out alone.
    for (const PlacedGlyph& g : renderer.Layout("سلام")) joined.insert(g.glyph);
    for (const char* letter : {"س", "ل", "ا", "م"})
        for (const PlacedGlyph& g : renderer.Layout(letter)) alone.insert(g.glyph);
    EXPECT_NE(joined, alone);
}

// A glyph drawn alone by FreeType at the same origin gives the same pixels.
TEST(TextRender, PixelsAreFreeTypesAndCrispTextHasTwoLevels) {
    TextStyle style;
    style.sizePixels = 40;
    for (const bool antialias : {true, false}) {
        style.antialias = antialias;
        const TextRenderer renderer(style);
        // Each pass builds its own renderer so that the changed antialias flag takes effect.
        const TextImage image = renderer.Render("g");
        const PlacedGlyph glyph = renderer.Layout("g").at(0);
        FT_Library library;
        FT_Init_FreeType(&library);
        FT_Face face;
        ASSERT_EQ(FT_New_Face(library, renderer.FontPath(0).c_str(), 0, &face), 0);
        FT_Set_Char_Size(face, 0, 40 * 64, 72, 72);
        // The monochrome path uses the mono hinting target and renders one bit per pixel, the form
        // crisp text must reproduce.
        FT_Load_Glyph(face, glyph.glyph, antialias ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO);
        FT_Render_Glyph(face->glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // The glyph bitmap's left edge is the image origin plus the rounded pen x plus FreeType's
        // left bearing. Its top is the baseline minus bitmap_top, since bitmap_top counts upward.
        const int left = image.originX + int(std::lround(glyph.x)) + face->glyph->bitmap_left;
        const int top = image.originY + int(std::lround(glyph.y)) - face->glyph->bitmap_top;
        int inked = 0;
        for (int y = 0; y < int(bitmap.rows); ++y) {
            for (int x = 0; x < int(bitmap.width); ++x) {
                const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
                // Mono rows pack 8 pixels per byte, most significant bit first, with rows pitch
                // bytes apart: pixel 10 is bit 5 of byte 1, and a set bit must appear as full
                // coverage 255.
                const int expected = antialias ? row[x] : ((row[x / 8] >> (7 - x % 8)) & 1) * 255;
                ASSERT_EQ(image.At(left + x, top + y), expected) << x << "," << y;
                inked += expected > 0;
            }
        }
        // More than 50 inked pixels shows a real glyph was compared, not an empty bitmap;
        // antialiased coverage must also show more than 10 levels.
        EXPECT_GT(inked, 50);
        std::set<int> levels(image.coverage.begin(), image.coverage.end());
        if (antialias) {
            EXPECT_GT(levels.size(), 10u);
        } else {
            EXPECT_EQ(levels, (std::set<int>{0, 255}));
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}

TEST(TextRender, MissingCharactersComeFromAFontThatHasThem) {
    const TextRenderer renderer(TextStyle{});
    // A crab: an emoji DejaVu Sans lacks.
    const std::vector<PlacedGlyph> placed = renderer.Layout("a\U0001F980b");
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].font, 0);
    // The emoji must come from a fallback font and have a real glyph, since glyph 0 is the
    // missing-glyph placeholder in font files; its neighbours go back to font 0.
    EXPECT_NE(placed[1].font, 0);
    EXPECT_NE(placed[1].glyph, 0u);
    EXPECT_EQ(placed[2].font, 0);
    const TextImage image = renderer.Render("\U0001F980");
    // More than 50 pixels above half coverage shows the fallback glyph is actually drawn.
    EXPECT_GT(std::count_if(image.coverage.begin(), image.coverage.end(), [](uint8_t c) { return c > 128; }), 50);
}

TEST(TextRender, LinesAlignWithinTheirBox) {
    TextStyle style;
    style.sizePixels = 20;
    for (const TextAlign align : {TextAlign::Left, TextAlign::Centre, TextAlign::Right}) {
        style.align = align;
        const TextRenderer renderer(style);
        const Rect box = renderer.LayoutBox("wide line\nab");
        const std::vector<PlacedGlyph> placed = renderer.Layout("wide line\nab");
        // Index 9 is taken as 'a', the first glyph of the second line: "wide line" gives 9 glyphs
        // and the newline adds none.
        const PlacedGlyph& a = placed[9];
        EXPECT_GT(a.y, placed[0].y);  // the second line is below
        const double shortWidth = renderer.LayoutBox("ab").Width();
        // Left puts 'a' at 0, Centre at half the spare width and Right at all of it; with a
        // 100-pixel box and a 20-pixel short line these are 0, 40 and 80.
        const double expected = align == TextAlign::Left ? 0 : align == TextAlign::Centre ? (box.Width() - shortWidth) / 2 : box.Width() - shortWidth;
        EXPECT_NEAR(a.x, expected, 1.0) << int(align);
    }
}

TEST(TextRender, DrawsLettersAndBoxInTheirColours) {
    TextStyle style;
    style.antialias = false;
    const TextRenderer renderer(style);
    const TextImage text = renderer.Render("Hi");
    Bitmap picture(100, 60);
    // Crisp text leaves no blended shades, so the bitmap may hold only white, the red letters and
    // the blue box.
    DrawTextImage(picture, {10, 10}, text, RGB(255, 0, 0), RGB(0, 0, 255));
    std::set<Colour> colours;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) colours.insert(picture.Pixel(x, y));
    EXPECT_EQ(colours, (std::set<Colour>{kWhite, RGB(255, 0, 0), RGB(0, 0, 255)}));
    // The box reaches boxMargin pixels above and left of the origin: its corner is blue, and the
    // pixel just beyond its left edge on row 10 stays white.
    EXPECT_EQ(picture.Pixel(10 - text.boxMargin, 10 - text.boxMargin), RGB(0, 0, 255));
    EXPECT_EQ(picture.Pixel(10 - text.boxMargin - 1, 10), kWhite);
}

TEST(TextRender, AFontThatIsNotInstalledIsRefusedNamingTheCloseOnes) {
    TextStyle style;
    style.family = "DejaVu Sanz Mono";
    try {
        TextRenderer renderer(style);
        // Construction must throw; reaching FAIL means the unknown family was accepted.
        FAIL();
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("There is no font named \"DejaVu Sanz Mono\""), std::string::npos) << message;
        // The message must also suggest the close installed name.
        EXPECT_NE(message.find("DejaVu Sans Mono"), std::string::npos) << message;
    }
    // DecodeUtf8 must turn a two-byte sequence into one code point and the invalid byte 0xFF into
    // U+FFFD, the replacement character.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xFF"), (std::u32string{U'a', U'\u00E9', U'\uFFFD'}));
}

}  // namespace
}  // namespace dotsmith
