/*
 * Draws many small figures of one kind by keeping, for each shape, the spans one surface call
 * covers, and repainting them with the inks of the moment. A shape is keyed by its first point's
 * parity and its later points' offsets; a figure whose pen or brush style differs from the start,
 * or whose offsets pass the reach, goes straight to the surface. An unseen shape is learned by
 * drawing it once on a scratch bitmap, its spans appended to one shared store. Painted rectangles
 * are gathered and marked only when the batch is destroyed.
 */
#include "surface/FigureBatch.h"

#include <algorithm>

#include "surface/FigureStyle.h"

namespace dotsmith {

namespace {

constexpr int kParities = 4;

int Parity(Point p) { return (p.x & 1) * 2 + (p.y & 1); }

int PointsOf(FigureKind kind) {
    return kind == FigureKind::Polyline || kind == FigureKind::PolyBezier ? 4 : 2;
}

// Bigger shapes seldom repeat, and come fewer: their tiles are bigger.
// Curves are kept only where they are flattened in at most 5 steps, whose
// points are exact or lie far from any half, so that they round alike at
// every place of a parity.
int MaxReachOf(FigureKind kind) { return kind == FigureKind::PolyBezier ? 2 : 8; }

// Four parities times side squared per later point: a Line at reach 8 has 4 * 17^2 = 1156 shapes;
// a Polyline at reach 3 has 4 * 7^6 = 470596, within kMaxShapes, but at reach 4 it has 2125764, so
// the constructor turns the batch off.
int64_t ShapeCount(int count, int reach) {
    const int64_t side = 2 * int64_t(reach) + 1;
    int64_t shapes = kParities;
    for (int i = 1; i < count; ++i) shapes *= side * side;
    return shapes;
}

int VisibilityOf(const Inks& inks) {
    // Bits 4, 2 and 1 give an index from 0 to 7, one slot table per combination.
    return (inks.pen.visible ? 4 : 0) + (inks.gap.visible ? 2 : 0) + (inks.fill.visible ? 1 : 0);
}

}  // namespace

void DrawFigure(Surface& s, FigureKind kind, const FigurePoints& points) {
    const Point& a = points[0];
    const Point& b = points[1];
    switch (kind) {
        case FigureKind::Line:
            s.MoveTo(a.x, a.y);
            s.LineTo(b.x, b.y);
            break;
        case FigureKind::Rectangle: s.Rectangle(a.x, a.y, b.x, b.y); break;
        case FigureKind::Ellipse: s.Ellipse(a.x, a.y, b.x, b.y); break;
        case FigureKind::Polyline: s.Polyline(points); break;
        case FigureKind::PolyBezier: s.PolyBezier(points); break;
    }
}

FigureBatch::FigureBatch(Surface& surface, FigureKind kind, int reach)
    : surface_(surface),
      kind_(kind),
      count_(PointsOf(kind)),
      reach_(reach),
      startPen_(surface.GetPen()),
      startBrush_(surface.GetBrush()) {
    // A reach of -1 makes SlotOf always fail, so every figure goes through the surface.
    if (StrokeOf(startPen_).kind == Stroke::Kind::Wide || reach < 0 || reach > MaxReachOf(kind)) reach_ = -1;
    if (reach_ >= 0 && ShapeCount(count_, reach_) > kMaxShapes) reach_ = -1;
    // Every entry starts as the starting pen and brush, so the first lookup finds them.
    knownInks_.fill({startPen_, startBrush_, FigureInks(startPen_, startBrush_)});
}

FigureBatch::~FigureBatch() {
    if (!painted_.IsEmpty()) surface_.MarkPainted(painted_);
}

// Colours may change from figure to figure; what decides the shape may not.
bool FigureBatch::Keeps(const Pen& pen, const Brush& brush) const {
    return pen.width == startPen_.width && pen.style == startPen_.style && brush.style == startBrush_.style;
}

const Inks& FigureBatch::CurrentInks() {
    const Pen& pen = surface_.GetPen();
    const Brush& brush = surface_.GetBrush();
    for (const KnownInks& known : knownInks_) {
        if (known.pen == pen && known.brush == brush) return known.inks;
    }
    KnownInks& replaced = knownInks_[nextKnown_];
    // Round robin: a fifth pair overwrites the oldest entry written, and the returned reference
    // holds until that entry's turn comes again.
    nextKnown_ = (nextKnown_ + 1) % kKnownInks;
    replaced = {pen, brush, FigureInks(pen, brush)};
    return replaced.inks;
}

int64_t FigureBatch::SlotOf(const FigurePoints& points) const {
    if (reach_ < 0) return -1;
    const int side = 2 * reach_ + 1;
    int64_t slot = Parity(points[0]);
    for (int i = 1; i < count_; ++i) {
        const int dx = points[size_t(i)].x - points[0].x + reach_;
        const int dy = points[size_t(i)].y - points[0].y + reach_;
        if (dx < 0 || dx >= side || dy < 0 || dy >= side) return -1;
        // Example at reach 1 (side 3): first point (5,4) and second (6,3) give parity 2, dx 2, dy
        // 0, so slot (2 * 3 + 2) * 3 + 0 = 24 of 36.
        slot = (slot * side + dx) * side + dy;
    }
    return slot;
}

const FigureBatch::Slot& FigureBatch::Learn(std::vector<Slot>& slots, int64_t index, const FigurePoints& points) {
    // At the first point's parity, with a pixel of margin around the reach.
    const Point centre{reach_ + 2 - (points[0].x & 1), reach_ + 2 - (points[0].y & 1)};
    FigurePoints placed = points;
    for (Point& p : placed) p = {p.x - points[0].x + centre.x, p.y - points[0].y + centre.y};
    Bitmap scratch = Bitmap::Unfilled(2 * reach_ + 4, 2 * reach_ + 4);
    Surface s(scratch);
    s.SetPen(surface_.GetPen());
    s.SetBrush(surface_.GetBrush());
    DrawFigure(s, kind_, placed);
    Slot& slot = slots[size_t(index)];
    // A shape covering nothing still gets first set and count 0, so it is not learned again and
    // Draw paints nothing for it.
    slot.first = uint32_t(spans_.size());
    for (const Span& span : s.LastFigure()) {
        spans_.push_back({span.y - centre.y, span.x0 - centre.x, span.x1 - centre.x, span.paint});
    }
    slot.count = uint32_t(spans_.size() - slot.first);
    return slot;
}

// Spans well inside the surface's area skip the clipping.
void FigureBatch::Paint(const Slot& slot, Point at, const Inks& inks) {
    const Rect area = surface_.FigureArea();
    const Rect reach{at.x - reach_, at.y - reach_, at.x + reach_ + 1, at.y + reach_ + 1};
    const std::span<const Span> shape(spans_.data() + slot.first, slot.count);
    Rect painted;
    if (Intersection(reach, area) == reach) {
        painted = PaintSpans(surface_.Target(), shape, inks, at);
    } else {
        // Each span is moved by at, rows outside the area dropped and columns cut to it, into a
        // buffer reused between calls.
        placed_.clear();
        for (const Span& s : shape) {
            Span moved{s.y + at.y, s.x0 + at.x, s.x1 + at.x, s.paint};
            if (moved.y < area.top || moved.y >= area.bottom) continue;
            moved.x0 = std::max(moved.x0, area.left);
            moved.x1 = std::min(moved.x1, area.right);
            if (moved.x0 < moved.x1) placed_.push_back(moved);
        }
        painted = PaintSpans(surface_.Target(), placed_, inks);
    }
    if (!painted.IsEmpty()) painted_ = painted_.IsEmpty() ? painted : Union(painted_, painted);
}

void FigureBatch::Draw(const FigurePoints& points) {
    const int64_t index = Keeps(surface_.GetPen(), surface_.GetBrush()) ? SlotOf(points) : -1;
    if (index < 0) {
        DrawFigure(surface_, kind_, points);
        return;
    }
    const Inks& inks = CurrentInks();
    std::vector<Slot>& slots = slots_[size_t(VisibilityOf(inks))];
    // A visibility's table is allocated on first use, every slot unknown.
    if (slots.empty()) slots.resize(size_t(ShapeCount(count_, reach_)));
    const Slot& known = slots[size_t(index)];
    const Slot& slot = known.first == kUnknown ? Learn(slots, index, points) : known;
    if (slot.count > 0) Paint(slot, points[0], inks);
    // Leaves the pen at the line's end, as LineTo through the surface would.
    if (kind_ == FigureKind::Line) surface_.MoveTo(points[1].x, points[1].y);
}

}  // namespace dotsmith
