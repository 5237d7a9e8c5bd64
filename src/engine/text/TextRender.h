#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Colour.h"
#include "core/Geometry.h"
#include "surface/Bitmap.h"

namespace dotsmith {

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
    std::string family = "DejaVu Sans";
    double sizePixels = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::Left;
    // Off: every pixel is wholly letter or wholly not, in one colour.
    bool antialias = true;
};

// A point's size in pixels at the screen's 96 dots per inch.
inline double PointsToPixels(double points) { return points * 96.0 / 72.0; }

// One glyph of a laid-out text: which font of the text drew it, its glyph
// number in that font and where its origin stands (pixels, from the layout's
// top-left corner, y downwards).
struct PlacedGlyph {
    int font = 0;  // 0: the style's font; others: fallbacks for missing characters
    unsigned glyph = 0;
    double x = 0;
    double y = 0;
};

// How much of each pixel the letters (and underlines) cover. The layout box
// is width x height from the image's origin (originX, originY); letters may
// reach beyond it (accents, descenders, italics), so the image may be larger.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    int originX = 0;
    int originY = 0;
    Rect layoutBox{};  // in image coordinates
    int boxMargin = 0;  // around the layout box, when it is drawn filled

    uint8_t At(int x, int y) const { return coverage[size_t(y) * size_t(width) + size_t(x)]; }
};

// Lays text out in a style (lines split at '\n', each line shaped by HarfBuzz
// in the fonts fontconfig finds, characters the font lacks taken from a font
// that has them) and draws it with FreeType.
class TextRenderer {
public:
    // Throws Error when the style's family is not installed or its size is not positive.
    explicit TextRenderer(const TextStyle& style);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    const TextStyle& Style() const { return style_; }
    // The glyphs of text, lines aligned within boxWidth (0: the widest line).
    std::vector<PlacedGlyph> Layout(std::string_view utf8, int boxWidth = 0) const;
    // The layout box of text: the widest line (or boxWidth) by the lines' height.
    Rect LayoutBox(std::string_view utf8, int boxWidth = 0) const;
    TextImage Render(std::string_view utf8, int boxWidth = 0) const;
    // The distance from one line's baseline to the next.
    double LineHeight() const;
    // The font file behind a PlacedGlyph's font number.
    std::string FontPath(int font) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    TextStyle style_;
};

// Draws a rendered text with its layout box's top-left corner at `at`: first
// the box in boxColour when given (a margin of a quarter of the line around
// the letters), then the letters in colour, blended by their coverage.
void DrawTextImage(Bitmap& picture, Point at, const TextImage& text, Colour colour, std::optional<Colour> boxColour);
// The area DrawTextImage changes.
Rect TextImageArea(Point at, const TextImage& text, bool withBox);

// The text's characters, bytes that are not UTF-8 read as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace dotsmith
