/*
 * Draws the Surface's figures. Each figure resets the shared Coverage to the drawable area through
 * StartFigure, then adds its fill and stroke spans. PaintFigure paints them with the inks from the
 * pen and brush, and MarkPainted records the returned rectangle on the bitmap or in the gathered
 * area. FillRect and SetSize bypass the coverage and paint brush rows directly through PaintSpans.
 */
#include "surface/Surface.h"

#include <algorithm>
#include <vector>

#include "surface/Curves.h"
#include "surface/FigureStyle.h"
#include "surface/Ink.h"
#include "surface/PolygonFill.h"

namespace dotsmith {

namespace {

// A thin solid outline of a box, row by row: spans in the order the
// coverage resolves fastest, for rubber bands on big pictures.
void AddBoxOutline(Coverage& coverage, const Rect& box) {
    const Rect& clip = coverage.Clip();
    coverage.Add(box.top, box.left, box.right, Paint::Pen);
    // Only the side rows inside the clip are looped over; the top and bottom rows are added whole.
    const int top = std::max(box.top + 1, clip.top), bottom = std::min(box.bottom - 1, clip.bottom);
    for (int y = top; y < bottom; ++y) {
        coverage.Add(y, box.left, box.left + 1, Paint::Pen);
        // In a one-pixel-wide box the right column is the left one; adding it twice would write a
        // pixel twice.
        if (box.right - 1 > box.left) coverage.Add(y, box.right - 1, box.right, Paint::Pen);
    }
    // In a one-row box the bottom row is the top row.
    if (box.bottom - 1 > box.top) coverage.Add(box.bottom - 1, box.left, box.right, Paint::Pen);
}

// The rows of a box that lie inside the clip, as fill.
void AddBoxFill(Coverage& coverage, const Rect& box) {
    const Rect& clip = coverage.Clip();
    const int top = std::max(box.top, clip.top), bottom = std::min(box.bottom, clip.bottom);
    for (int y = top; y < bottom; ++y) coverage.Add(y, box.left, box.right, Paint::Fill);
}

// Paints r with the brush alone, in copy mode.
void PaintWithBrush(Bitmap& target, const Rect& r, const Brush& brush) {
    // An area outside the bitmap intersects to empty and adds no rows.
    const Rect area = Intersection(r, target.Bounds());
    std::vector<Span> rows;
    for (int y = area.top; y < area.bottom; ++y) rows.push_back({y, area.left, area.right, Paint::Fill});
    Inks inks;
    inks.fill = BrushInk(brush);
    // Default Inks are copy mode with pen and gap invisible, so only the brush paints; the bitmap
    // is marked dirty directly even while the surface gathers.
    target.MarkDirty(PaintSpans(target, rows, inks));
}

}  // namespace

Coverage& Surface::StartFigure() {
    figure_.Reset(FigureArea());
    return figure_;
}

void Surface::MarkPainted(const Rect& r) {
    if (gathers_) {
        // Only the part on the bitmap is gathered.
        gathered_ = Union(gathered_, Intersection(r, target_->Bounds()));
    } else {
        target_->MarkDirty(r);
    }
}

void Surface::SetBrushColor(Colour c) {
    brush_.color = c;
    if (brush_.style == BrushStyle::Clear) brush_.style = BrushStyle::Solid;
}

void Surface::LineTo(int x, int y) {
    // The old pen position is taken before it moves.
    const Point ends[2] = {penPos_, {x, y}};
    penPos_ = {x, y};
    Polyline(ends);
}

void Surface::Polyline(std::span<const Point> points) {
    Coverage& coverage = StartFigure();
    AddStroke(coverage, StrokeOf(pen_), points, false);
    MarkPainted(PaintFigure(*target_, coverage, FigureInks(pen_, brush_)));
}

void Surface::PolyBezier(std::span<const Point> points) {
    const std::vector<PointF> curve = FlattenBeziers(points);
    const Stroke stroke = StrokeOf(pen_);
    Coverage& coverage = StartFigure();
    // Thin strokes take the curve snapped to whole pixels, wide ones the exact curve; other stroke
    // kinds add nothing.
    if (stroke.kind == Stroke::Kind::Thin) AddThinStroke(coverage, stroke.dash, NearestPixels(curve), false);
    if (stroke.kind == Stroke::Kind::Wide) AddWideStroke(coverage, stroke.width, curve, false);
    MarkPainted(PaintFigure(*target_, coverage, FigureInks(pen_, brush_)));
}

void Surface::Polygon(std::span<const Point> points) {
    const Inks inks = FigureInks(pen_, brush_);
    Coverage& coverage = StartFigure();
    // The fill is only added when the brush gives a visible fill ink.
    if (inks.fill.visible) AddPolygonFill(coverage, points);
    AddStroke(coverage, StrokeOf(pen_), points, true);
    MarkPainted(PaintFigure(*target_, coverage, inks));
}

void Surface::Rectangle(int x1, int y1, int x2, int y2) {
    const Rect box = FigureBox(x1, y1, x2, y2);
    if (box.IsEmpty()) return;
    const Frame frame = FrameOf(box, StrokeOf(pen_));
    const Rect& line = frame.centreline;
    const Inks inks = FigureInks(pen_, brush_);
    Coverage& coverage = StartFigure();
    if (inks.fill.visible) AddBoxFill(coverage, line);
    // A solid one-pixel pen uses the row-ordered outline; dashed or wide pens go through AddStroke
    // so the dash pattern runs on round the corners.
    if (frame.stroke.kind == Stroke::Kind::Thin && !frame.stroke.dash) {
        AddBoxOutline(coverage, line);
    } else {
        // The corners are the last pixels inside the box: box (0, 0, 10, 5) gives (0, 0), (9, 0),
        // (9, 4), (0, 4).
        const Point corners[4] = {{line.left, line.top},
                                  {line.right - 1, line.top},
                                  {line.right - 1, line.bottom - 1},
                                  {line.left, line.bottom - 1}};
        AddStroke(coverage, frame.stroke, corners, true);
    }
    MarkPainted(PaintFigure(*target_, coverage, inks));
}

void Surface::FillRect(const Rect& r) { PaintWithBrush(*target_, Normalized(r), brush_); }

void Surface::SetSize(int width, int height) {
    const int oldWidth = target_->Width(), oldHeight = target_->Height();
    target_->SetSize(width, height, kWhite);
    // With a clear brush the added area stays white.
    if (brush_.style == BrushStyle::Clear) return;
    // Growing 100 x 50 to 150 x 80 paints {100, 0, 150, 50} and then {0, 50, 150, 80}; on a shrink
    // these areas are empty and paint nothing.
    const int keptHeight = std::min(oldHeight, target_->Height());
    PaintWithBrush(*target_, {oldWidth, 0, target_->Width(), keptHeight}, brush_);
    PaintWithBrush(*target_, {0, oldHeight, target_->Width(), target_->Height()}, brush_);
}

}  // namespace dotsmith
