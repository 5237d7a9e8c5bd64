#pragma once
#include <span>
#include <vector>

#include "surface/Bitmap.h"
#include "surface/Coverage.h"
#include "surface/Ink.h"
#include "surface/Surface.h"
#include "surface/ThinLine.h"
#include "surface/WideStroke.h"

namespace dotsmith {

// How the pen draws a figure's outline.
struct Stroke {
    enum class Kind { None, Thin, Wide };
    Kind kind = Kind::None;
    int width = 1;
    const DashPattern* dash = nullptr;  // thin strokes only
    bool insideFrame = false;
};

Stroke StrokeOf(const Pen& pen);

// The box a closed figure's outline runs through. A wide inside-frame pen
// pulls it in by half its width, narrowed to fit the box, so that the stroke
// stays inside; every other pen runs along the box's outermost pixels.
struct Frame {
    Rect centreline;
    Stroke stroke;
};
Frame FrameOf(const Rect& box, Stroke stroke);

// A figure's box with its corners in any order. Coordinates are held within
// +-2^29, twice as far as any picture reaches, so that the arithmetic of the
// shapes cannot overflow.
Rect FigureBox(int x1, int y1, int x2, int y2);

// Adds a thin or wide outline along points (nothing for a clear pen).
void AddStroke(Coverage& coverage, const Stroke& stroke, std::span<const Point> points, bool closed);
void AddWideStroke(Coverage& coverage, int width, std::span<const PointF> points, bool closed);
void AddThinStroke(Coverage& coverage, const DashPattern* dash, std::span<const Point> points, bool closed,
                   int64_t dashIndex = 0);

// The pen's colour on the outline, the brush's colour on the gaps of a
// dashed outline when the brush is solid, the brush on the fill; all under
// the pen's mode. An ink that cannot change a pixel in that mode is not
// visible, and a figure leaves out the parts it would paint.
Inks FigureInks(const Pen& pen, const Brush& brush);

// Paints the figure's pixels once each; returns the rectangle around them,
// for the surface to mark.
Rect PaintFigure(Bitmap& target, Coverage& coverage, const Inks& inks);

}  // namespace dotsmith
