#pragma once
#include <QIcon>

namespace dotsmith::ui {

// The tool box's pictures, by their index in its image list `Tools`.
enum class ToolGlyph {
    Freehand = 0, Line = 1, Rectangle = 2, RoundRect = 3, Ellipse = 4, Cone = 5,
    Polyline = 6, Triangle = 7, Bezier = 8, Arc = 9, Globe = 10,
};
constexpr int kToolGlyphCount = 11;

// A 16 x 16 picture of the tool, drawn for every screen scale.
QIcon ToolGlyphIcon(ToolGlyph glyph);

}  // namespace dotsmith::ui
