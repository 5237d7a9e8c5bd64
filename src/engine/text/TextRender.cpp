/*
 * Turns UTF-8 text into an 8-bit coverage image and paints it onto a picture. Text is decoded,
 * split into lines at newlines, and each line into runs sharing a font and a resolved direction.
 * HarfBuzz shapes each run with a FreeType face sized to the style, and a system font fills in per
 * missing character. Layout aligns lines in a box one line height apart; Render draws glyphs and
 * underlines into one image with its own origin; DrawTextImage blends that image, optionally over
 * a filled box, into the picture. Impl holds the library, the faces and the caches, with the
 * style's font at index 0.
 */
#include "text/TextRender.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "core/Error.h"
#include "selection/SelectionMask.h"
#include "text/FontLookup.h"

namespace dotsmith {

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = uint8_t(utf8[i]);
        // The lead byte's top bits give the length: 0xxxxxxx one, 110xxxxx two, 1110xxxx three,
        // 11110xxx four. Any other lead, such as a stray continuation byte, gives 0. Example: C3
        // A9 has length 2, c starts as 0x03 and becomes 0x03 << 6 | 0x29 = 0xE9.
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        bool valid = length > 0 && i + size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = uint8_t(utf8[i + size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // A bad lead, a truncated sequence or a wrong continuation byte yields one U+FFFD.
        // Decoding then moves on by a single byte, so it picks up again at the next lead byte.
        if (!valid) {
            text.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        text.push_back(c);
        i += size_t(length);
    }
    return text;
}

namespace {

// One font at the style's size: the FreeType face and HarfBuzz's view of it.
struct SizedFont {
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    std::string path;

    // The HarfBuzz font is released before the face it was made from.
    ~SizedFont() {
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
    }
};

// FreeType metrics are 26.6 fixed point: 1088 means 17 pixels.
double FromFixed(FT_Pos value) { return double(value) / 64.0; }

}  // namespace

struct TextRenderer::Impl {
    FT_Library library = nullptr;
    std::vector<std::unique_ptr<SizedFont>> fonts;  // 0: the style's
    std::map<std::string, int> fontByPath;
    // Keeps each character's answer, including 0 when no system font has it, so fontconfig is
    // asked at most once per character.
    std::map<char32_t, int> fallbackFor;
    const TextStyle& style;

    explicit Impl(const TextStyle& s) : style(s) {
        if (FT_Init_FreeType(&library)) throw Error("The font renderer cannot start.");
    }
    ~Impl() {
        // Faces belong to the library, so they are released before it.
        fonts.clear();
        FT_Done_FreeType(library);
    }

    int Open(const FontFile& file) {
        if (const auto found = fontByPath.find(file.path); found != fontByPath.end()) return found->second;
        auto font = std::make_unique<SizedFont>();
        if (FT_New_Face(library, file.path.c_str(), file.index, &font->face)) {
            throw Error("The font file " + file.path + " cannot be read.");
        }
        // The size is a character height in 26.6 units at 72 dpi, where a point equals a pixel;
        // sizePixels 12.5 becomes 800.
        FT_Set_Char_Size(font->face, 0, FT_F26Dot6(std::lround(style.sizePixels * 64)), 72, 72);
        font->shaper = hb_ft_font_create_referenced(font->face);
        font->path = file.path;
        fonts.push_back(std::move(font));
        return fontByPath[file.path] = int(fonts.size() - 1);
    }

    // The font that draws c: the style's when it has the character.
    int FontFor(char32_t c) {
        // When fontconfig finds nothing, 0 is stored too, so the style's face draws the character
        // with its missing-glyph shape.
        if (c == U'\n' || FT_Get_Char_Index(fonts[0]->face, FT_ULong(c)) != 0) return 0;
        if (const auto known = fallbackFor.find(c); known != fallbackFor.end()) return known->second;
        const FontFile file = FindFontFor(c, style.bold, style.italic);
        return fallbackFor[c] = file.path.empty() ? 0 : Open(file);
    }

    // Line spacing and baselines come from the style's face alone, so taller fallback faces do not
    // change them.
    double LineHeight() const { return FromFixed(fonts[0]->face->size->metrics.height); }
    double Ascender() const { return FromFixed(fonts[0]->face->size->metrics.ascender); }

    struct Line {
        std::vector<PlacedGlyph> glyphs;
        double width = 0;
    };

    // Shapes one line, run by run of characters that share a font and a
    // writing direction, and puts the runs in their order on the line.
    Line ShapeLine(const std::u32string& text, size_t from, size_t to) {
        const std::vector<bool> rightToLeft = ResolvedDirections(text, from, to);
        const bool lineRightToLeft = from < to && BaseDirection(text, from, to);
        std::vector<Line> runs;
        // Example: "abc אבג" in a left-to-right line, all in one font, splits into "abc " and the
        // right-to-left "אבג". HarfBuzz already returns a right-to-left run's glyphs in visual
        // order, so only the order of the runs is handled here.
        for (size_t runStart = from; runStart < to;) {
            const int font = FontFor(text[runStart]);
            size_t runEnd = runStart + 1;
            while (runEnd < to && FontFor(text[runEnd]) == font && rightToLeft[runEnd - from] == rightToLeft[runStart - from]) ++runEnd;
            runs.push_back(ShapeRun(text, runStart, runEnd, font, rightToLeft[runStart - from]));
            runStart = runEnd;
        }
        // A line that starts right to left reads its runs from the right.
        if (lineRightToLeft) std::reverse(runs.begin(), runs.end());
        Line line;
        for (const Line& run : runs) {
            for (PlacedGlyph glyph : run.glyphs) {
                // Glyph x values are relative to their run's start, so runs are laid end to end by
                // their widths.
                glyph.x += line.width;
                line.glyphs.push_back(glyph);
            }
            line.width += run.width;
        }
        return line;
    }

    // The direction of the line's first letter; left to right for a line without letters.
    static bool BaseDirection(const std::u32string& text, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (const auto direction = StrongDirection(text[i])) return *direction;
        }
        return false;
    }

    // Each character's direction: a letter's own; spaces, digits and marks
    // take that of the letters on both sides when they agree, else the line's.
    static std::vector<bool> ResolvedDirections(const std::u32string& text, size_t from, size_t to) {
        const bool base = BaseDirection(text, from, to);
        std::vector<std::optional<bool>> strong;
        for (size_t i = from; i < to; ++i) strong.push_back(StrongDirection(text[i]));
        std::vector<bool> resolved(strong.size(), base);
        std::optional<bool> before;
        for (size_t i = 0; i < strong.size(); ++i) {
            if (strong[i]) {
                resolved[i] = *strong[i];
                before = strong[i];
                continue;
            }
            std::optional<bool> after;
            for (size_t j = i + 1; j < strong.size() && !after; ++j) after = strong[j];
            // Neutrals at either end of the line have a letter on one side only and take the
            // line's direction. Example: in "a 1 ב" the space and digit sit between letters of
            // opposite directions, so they take the line's, left to right.
            resolved[i] = before && after && *before == *after ? *before : base;
        }
        return resolved;
    }

    // True for a letter written right to left, false for one written left
    // to right, nothing for spaces, digits and marks that take their
    // neighbours' direction.
    static std::optional<bool> StrongDirection(char32_t c) {
        // Code point ranges taken as right-to-left scripts. Anything outside them and outside the
        // neutral list below counts as left to right, letters of every other script included.
        const bool rightToLeft = (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
                                 (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
        if (rightToLeft) return true;
        // ASCII outside the letters A to Z and a to z is neutral, together with the listed ranges
        // of symbols and combining marks.
        const bool neutral = c < 0x41 || (c > 0x5A && c < 0x61) || (c > 0x7A && c < 0xAA) || (c >= 0x2000 && c <= 0x2BFF) ||
                             (c >= 0x0300 && c <= 0x036F) || c == 0x3000;
        if (neutral) return std::nullopt;
        return false;
    }

    Line ShapeRun(const std::u32string& text, size_t from, size_t to, int font, bool rightToLeft) {
        Line run;
        hb_buffer_t* buffer = hb_buffer_create();
        // The whole text goes in with only from..to as the item, so HarfBuzz sees neighbouring
        // characters as context when shaping the run's edges.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), int(text.size()), unsigned(from),
                            int(to - from));
        hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(fonts[size_t(font)]->shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            // After shaping, codepoint holds the glyph index in that font. HarfBuzz offsets grow
            // upwards and the image's y grows downwards, hence the negated y offset.
            run.glyphs.push_back({font, infos[i].codepoint, run.width + FromFixed(positions[i].x_offset),
                                  -FromFixed(positions[i].y_offset)});
            run.width += FromFixed(positions[i].x_advance);
        }
        hb_buffer_destroy(buffer);
        return run;
    }

    std::vector<Line> ShapeLines(std::string_view utf8) {
        const std::u32string text = DecodeUtf8(utf8);
        std::vector<Line> lines;
        size_t start = 0;
        // Letting i reach text.size() shapes the text after the last newline too: "a\n" gives the
        // lines "a" and an empty one, and empty text gives one empty line.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != U'\n') continue;
            lines.push_back(ShapeLine(text, start, i));
            start = i + 1;
        }
        return lines;
    }
};

TextRenderer::TextRenderer(const TextStyle& style) : style_(style) {
    // The negated comparison also rejects NaN.
    if (!(style_.sizePixels > 0) || style_.sizePixels > 4000) throw Error("A text size must lie between 1 and 4000 pixels.");
    // Impl keeps a reference to the member style_, which lives as long as the renderer. The
    // style's font is opened first so that it takes index 0.
    impl_ = std::make_unique<Impl>(style_);
    impl_->Open(FindFont(style_.family, style_.bold, style_.italic));
}

TextRenderer::~TextRenderer() = default;

double TextRenderer::LineHeight() const { return impl_->LineHeight(); }

std::string TextRenderer::FontPath(int font) const { return impl_->fonts.at(size_t(font))->path; }

namespace {

// The tolerance absorbs rounding in summed advances, so 100.0000000001 gives 100 rather than 101.
int Widest(double width) { return int(std::ceil(width - 1e-9)); }

}  // namespace

Rect TextRenderer::LayoutBox(std::string_view utf8, int boxWidth) const {
    const auto lines = impl_->ShapeLines(utf8);
    double widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    const int width = boxWidth > 0 ? boxWidth : Widest(widest);
    // A boxWidth of zero or less sizes the box to the widest line. The width is at least 1 even
    // for empty text, and the height is the rounded-up sum of line heights.
    return {0, 0, std::max(width, 1), int(std::ceil(impl_->LineHeight() * double(lines.size())))};
}

std::vector<PlacedGlyph> TextRenderer::Layout(std::string_view utf8, int boxWidth) const {
    const auto lines = impl_->ShapeLines(utf8);
    const int width = LayoutBox(utf8, boxWidth).Width();
    std::vector<PlacedGlyph> glyphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double spare = width - lines[i].width;
        const double shift = style_.align == TextAlign::Left ? 0 : style_.align == TextAlign::Centre ? spare / 2 : spare;
        const double baseline = impl_->Ascender() + impl_->LineHeight() * double(i);
        for (PlacedGlyph glyph : lines[i].glyphs) {
            glyph.x += shift;
            glyph.y += baseline;
            glyphs.push_back(glyph);
        }
    }
    return glyphs;
}

namespace {

struct GlyphCoverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// The glyph drawn by FreeType with its origin on the pixel grid at (x, y).
GlyphCoverage DrawGlyph(FT_Face face, unsigned glyph, int x, int y, bool antialias) {
    GlyphCoverage drawn;
    if (FT_Load_Glyph(face, glyph, antialias ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO)) return drawn;
    if (FT_Render_Glyph(face->glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO)) return drawn;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    drawn.left = x + face->glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline, so subtracting it from the baseline row gives
    // the bitmap's top row.
    drawn.top = y - face->glyph->bitmap_top;
    drawn.width = int(bitmap.width);
    drawn.height = int(bitmap.rows);
    drawn.coverage.resize(size_t(drawn.width) * size_t(drawn.height));
    for (int row = 0; row < drawn.height; ++row) {
        const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        for (int column = 0; column < drawn.width; ++column) {
            const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            // Monochrome bitmaps pack eight pixels per byte, most significant bit first, and
            // become 0 or 255; column 10 reads bit 5 of byte 1.
            const uint8_t value = mono ? ((source[column / 8] >> (7 - column % 8)) & 1 ? 255 : 0) : source[column];
            drawn.coverage[size_t(row) * size_t(drawn.width) + size_t(column)] = value;
        }
    }
    return drawn;
}

}  // namespace

TextImage TextRenderer::Render(std::string_view utf8, int boxWidth) const {
    const Rect box = LayoutBox(utf8, boxWidth);
    std::vector<GlyphCoverage> drawn;
    for (const PlacedGlyph& glyph : Layout(utf8, boxWidth)) {
        FT_Face face = impl_->fonts[size_t(glyph.font)]->face;
        drawn.push_back(DrawGlyph(face, glyph.glyph, int(std::lround(glyph.x)), int(std::lround(glyph.y)), style_.antialias));
    }
    if (style_.underline) {
        // One bar under each line, as wide as its letters.
        FT_Face face = impl_->fonts[0]->face;
        // underline_position is in font units measured upwards, so a bar below the baseline has a
        // negative position. Scaling by y_scale turns it into 26.6 pixels. Subtracting it lowers
        // the bar, and subtracting half the thickness centres the bar on that position.
        const double position = FromFixed(FT_MulFix(face->underline_position, face->size->metrics.y_scale));
        const int thickness = std::max(1, int(std::lround(FromFixed(FT_MulFix(face->underline_thickness, face->size->metrics.y_scale)))));
        const auto lines = impl_->ShapeLines(utf8);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].width <= 0) continue;
            const double spare = box.Width() - lines[i].width;
            const double shift = style_.align == TextAlign::Left ? 0 : style_.align == TextAlign::Centre ? spare / 2 : spare;
            GlyphCoverage bar;
            bar.left = int(std::lround(shift));
            bar.top = int(std::lround(impl_->Ascender() + impl_->LineHeight() * double(i) - position - thickness / 2.0));
            bar.width = Widest(lines[i].width);
            bar.height = thickness;
            bar.coverage.assign(size_t(bar.width) * size_t(bar.height), 255);
            drawn.push_back(std::move(bar));
        }
    }
    Rect bounds = box;
    // The image grows past the layout box wherever glyphs or bars overhang it, such as left of 0
    // or below the last line. The origin is where the box's top-left corner sits inside the image.
    for (const GlyphCoverage& g : drawn) bounds = Union(bounds, {g.left, g.top, g.left + g.width, g.top + g.height});
    TextImage image;
    image.width = bounds.Width();
    image.height = bounds.Height();
    image.originX = -bounds.left;
    image.originY = -bounds.top;
    image.layoutBox = {image.originX, image.originY, image.originX + box.Width(), image.originY + box.Height()};
    image.boxMargin = int(std::lround(impl_->LineHeight() / 4));
    image.coverage.assign(size_t(image.width) * size_t(image.height), 0);
    for (const GlyphCoverage& g : drawn) {
        for (int row = 0; row < g.height; ++row) {
            uint8_t* target = image.coverage.data() + size_t(g.top + image.originY + row) * size_t(image.width) + size_t(g.left + image.originX);
            for (int column = 0; column < g.width; ++column) {
                // The maximum keeps overlapping glyphs and the underline at no more than 255
                // rather than adding them up.
                target[column] = std::max(target[column], g.coverage[size_t(row) * size_t(g.width) + size_t(column)]);
            }
        }
    }
    return image;
}

Rect TextImageArea(Point at, const TextImage& text, bool withBox) {
    // at is where the layout box's top-left corner lands, so the image starts origin pixels above
    // and to the left of it.
    Rect area{at.x - text.originX, at.y - text.originY, at.x - text.originX + text.width, at.y - text.originY + text.height};
    if (withBox) {
        const int m = text.boxMargin;
        const Rect box{at.x - m, at.y - m, at.x + text.layoutBox.Width() + m, at.y + text.layoutBox.Height() + m};
        area = Union(area, box);
    }
    return area;
}

void DrawTextImage(Bitmap& picture, Point at, const TextImage& text, Colour colour, std::optional<Colour> boxColour) {
    const auto channels = [](Colour c) {
        const Colour rgb = ColorToRGB(c);
        // Each picture pixel is three bytes in blue, green, red order, so colours are split into
        // that order.
        return std::array<uint8_t, 3>{BlueOf(rgb), GreenOf(rgb), RedOf(rgb)};
    };
    if (boxColour) {
        const int m = text.boxMargin;
        const Rect box = Intersection({at.x - m, at.y - m, at.x + text.layoutBox.Width() + m, at.y + text.layoutBox.Height() + m},
                                      picture.Bounds());
        const auto fill = channels(*boxColour);
        for (int y = box.top; y < box.bottom; ++y) {
            uint8_t* row = picture.ScanLine(y);
            for (int x = box.left; x < box.right; ++x) std::copy(fill.begin(), fill.end(), row + size_t(x) * 3);
        }
    }
    const auto ink = channels(colour);
    const int left = at.x - text.originX, top = at.y - text.originY;
    const Rect area = Intersection({left, top, left + text.width, top + text.height}, picture.Bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (int x = area.left; x < area.right; ++x) {
            // Pixels without coverage keep the picture's colour; the others go through
            // BlendChannel with their coverage.
            const uint8_t coverage = text.At(x - left, y - top);
            if (coverage == 0) continue;
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = BlendChannel(row[size_t(x) * 3 + size_t(c)], ink[size_t(c)], coverage);
        }
    }
}

}  // namespace dotsmith
