#include "surface/FigureStyle.h"

#include <algorithm>

namespace dotsmith {

namespace {

constexpr int kCoordinateLimit = 1 << 29;

int HeldCoordinate(int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

}  // namespace

Stroke StrokeOf(const Pen& pen) {
    if (pen.style == PenStyle::Clear) return {};
    if (pen.width > 1) return {Stroke::Kind::Wide, pen.width, nullptr, pen.style == PenStyle::InsideFrame};
    return {Stroke::Kind::Thin, 1, DashPattern::For(pen.style), false};
}

Frame FrameOf(const Rect& box, Stroke stroke) {
    if (stroke.kind != Stroke::Kind::Wide || !stroke.insideFrame) return {box, stroke};
    const int width = std::min({stroke.width, box.Width(), box.Height()});
    if (width <= 1) return {box, {Stroke::Kind::Thin, 1, nullptr, false}};
    stroke.width = width;
    // An odd width reaches (width - 1) / 2 pixels to either side of its
    // centre; an even one, shifted half a pixel, width / 2 - 1 up and left
    // and width / 2 down and right.
    const int before = (width - 1) / 2, after = width / 2;
    return {{box.left + before, box.top + before, box.right - after, box.bottom - after}, stroke};
}

Rect FigureBox(int x1, int y1, int x2, int y2) {
    return Normalized({HeldCoordinate(x1), HeldCoordinate(y1), HeldCoordinate(x2), HeldCoordinate(y2)});
}

void AddThinStroke(Coverage& coverage, const DashPattern* dash, std::span<const Point> points, bool closed,
                   int64_t dashIndex) {
    ThinPath(coverage, dash, dashIndex).Path(points, closed);
}

void AddWideStroke(Coverage& coverage, int width, std::span<const PointF> points, bool closed) {
    WideStroke(coverage, width).Path(points, closed);
}

void AddStroke(Coverage& coverage, const Stroke& stroke, std::span<const Point> points, bool closed) {
    switch (stroke.kind) {
        case Stroke::Kind::None: return;
        case Stroke::Kind::Thin: AddThinStroke(coverage, stroke.dash, points, closed); return;
        case Stroke::Kind::Wide: {
            std::vector<PointF> centres;
            centres.reserve(points.size());
            for (const Point& p : points) centres.push_back({double(p.x), double(p.y)});
            AddWideStroke(coverage, stroke.width, centres, closed);
            return;
        }
    }
}

namespace {

// Not-xor with white and mask-not-pen with black leave every pixel as it is,
// so a rubber band with a white brush costs its outline, not its area.
Ink InMode(Ink ink, PenMode mode) {
    if ((mode == PenMode::NotXor && ink.colour == kWhite) || (mode == PenMode::MaskNotPen && ink.colour == kBlack)) {
        ink.visible = false;
    }
    return ink;
}

}  // namespace

Inks FigureInks(const Pen& pen, const Brush& brush) {
    Inks inks;
    inks.mode = pen.mode;
    inks.pen = InMode(SolidInk(pen.color), pen.mode);
    if (brush.style == BrushStyle::Solid) inks.gap = InMode(SolidInk(brush.color), pen.mode);
    inks.fill = InMode(BrushInk(brush), pen.mode);
    return inks;
}

Rect PaintFigure(Bitmap& target, Coverage& coverage, const Inks& inks) {
    return coverage.Empty() ? Rect{} : PaintSpans(target, coverage.Resolve(), inks);
}

}  // namespace dotsmith
