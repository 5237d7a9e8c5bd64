// The figures built on an ellipse: Ellipse, RoundRect, Arc, Chord and Pie.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "surface/Curves.h"
#include "surface/FigureStyle.h"
#include "surface/HalfPlane.h"
#include "surface/RoundedBox.h"
#include "surface/Surface.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

// A part of the plane given row by row: at most two column ranges per row.
// Figures that keep the whole shape pass none.
using RowRegion = std::function<int(int64_t y, Columns (&parts)[2])>;

int EveryColumn(int64_t, Columns (&parts)[2]) {
    parts[0] = {INT64_MIN / 2, INT64_MAX / 2};
    return 1;
}

int PartsOfRow(const RowRegion* region, int64_t y, Columns (&parts)[2]) {
    return region ? (*region)(y, parts) : EveryColumn(y, parts);
}

struct VisibleRows {
    int64_t first;
    int64_t end;
};

VisibleRows RowsOf(const RoundedBox& shape, const Rect& clip) {
    return {std::max(shape.Box().top, clip.top), std::min(shape.Box().bottom, clip.bottom)};
}

void AddShapeFill(Coverage& coverage, const RoundedBox& shape, const RowRegion* region) {
    const VisibleRows rows = RowsOf(shape, coverage.Clip());
    for (int64_t y = rows.first; y < rows.end; ++y) {
        Columns parts[2];
        const int count = PartsOfRow(region, y, parts);
        const Columns row = shape.Row(y);
        for (int i = 0; i < count; ++i) {
            const Columns c = Meet(row, parts[i]);
            coverage.Add(y, c.x0, c.x1, Paint::Fill);
        }
    }
}

// Where the pattern of a dashed outline stands at each pixel: counted along
// the outline from a starting position.
struct DashPlacement {
    const DashPattern* dash;
    double start;

    Paint PaintAt(const RoundedBox& shape, int64_t x, int64_t y) const {
        double along = shape.OutlinePosition({double(x), double(y)}) - start;
        if (along < 0) along += shape.OutlineLength();
        return DashPaint(dash, int64_t(std::floor(along + 0.5)));
    }
};

// The one-pixel outline of the shape, limited to a region (an arc's sweep).
void AddShapeOutline(Coverage& coverage, const RoundedBox& shape, const RowRegion* region,
                     const DashPlacement& placement) {
    const Rect& clip = coverage.Clip();
    const VisibleRows rows = RowsOf(shape, clip);
    if (rows.first >= rows.end) return;
    SpanWriter writer(coverage);
    Columns above = shape.Row(rows.first - 1), row = shape.Row(rows.first);
    for (int64_t y = rows.first; y < rows.end; ++y) {
        const Columns below = shape.Row(y + 1);
        Columns runs[2], parts[2];
        const int runCount = RoundedBox::OutlineRuns(above, row, below, runs);
        const int partCount = PartsOfRow(region, y, parts);
        for (int r = 0; r < runCount; ++r) {
            for (int p = 0; p < partCount; ++p) {
                const Columns c = Meet(Meet(runs[r], parts[p]), {clip.left, clip.right});
                if (c.Empty()) continue;
                if (!placement.dash) {
                    coverage.Add(y, c.x0, c.x1, Paint::Pen);
                    continue;
                }
                for (int64_t x = c.x0; x < c.x1; ++x) writer.Put(x, y, placement.PaintAt(shape, x, y));
            }
        }
        above = row;
        row = below;
    }
}

void AddShapeStroke(Coverage& coverage, const RoundedBox& shape, const Stroke& stroke) {
    if (stroke.kind == Stroke::Kind::Thin) AddShapeOutline(coverage, shape, nullptr, {stroke.dash, 0});
    if (stroke.kind == Stroke::Kind::Wide) AddWideStroke(coverage, stroke.width, shape.Centreline(), true);
}

// Ellipse and RoundRect: the corner ellipse of a wide inside-frame pen shrinks
// with the box, so the stroke's outer edge keeps the corners' size. Both
// return what they painted.
Rect DrawRoundedBox(Bitmap& target, Coverage& coverage, const Pen& pen, const Brush& brush, const Rect& box,
                    int cornerWidth, int cornerHeight) {
    if (box.IsEmpty()) return {};
    const Frame frame = FrameOf(box, StrokeOf(pen));
    const int inset = box.Width() - frame.centreline.Width();
    const RoundedBox shape(frame.centreline, cornerWidth - inset, cornerHeight - inset);
    const Inks inks = FigureInks(pen, brush);
    if (inks.fill.visible) AddShapeFill(coverage, shape, nullptr);
    AddShapeStroke(coverage, shape, frame.stroke);
    return PaintFigure(target, coverage, inks);
}

enum class ArcClosure { Open, Chord, Pie };

// An arc of the box's ellipse: its sweep, its end points and how the pattern
// of a dashed pen runs along it.
struct ArcGeometry {
    Sector sweep;
    double t0;  // curve parameters of the ends, t0 <= t1
    double t1;
    PointF exactFrom;  // the ends on the curve
    PointF exactTo;
    Point from;  // the pixels nearest them
    Point to;
    double startPosition;  // along the whole outline
    double length;         // along the arc
};

// The direction from the centre towards (x, y), in doubled units; a point far
// away is pulled in along its ray, so that turns between rays stay exact.
Vector64 RayToward(const RoundedBox& shape, int x, int y) {
    constexpr int64_t kReach = int64_t(1) << 30;
    const Vector64 c2 = shape.Centre2();
    Vector64 ray{2 * int64_t(x) - c2.x, 2 * int64_t(y) - c2.y};
    while (std::abs(ray.x) > kReach || std::abs(ray.y) > kReach) ray = {ray.x / 2, ray.y / 2};
    return ray;
}

Point NearestPixel(PointF p) { return {RoundHalfEven(p.x), RoundHalfEven(p.y)}; }

ArcGeometry ArcOf(const RoundedBox& shape, Point startRay, Point endRay) {
    const Vector64 s = RayToward(shape, startRay.x, startRay.y);
    const Vector64 e = RayToward(shape, endRay.x, endRay.y);
    const Sector sweep(shape.Centre2(), s, e);
    const double t0 = shape.ParameterToward(s);
    double t1 = shape.ParameterToward(e);
    if (sweep.Whole() || t1 <= t0) t1 += 2 * std::numbers::pi;
    const PointF p0 = shape.PointAt(t0), p1 = shape.PointAt(t1);
    const double start = shape.OutlinePosition(p0);
    double length = shape.OutlinePosition(p1) - start;
    if (length <= 0 || sweep.Whole()) length += shape.OutlineLength();
    return {sweep, t0, t1, p0, p1, NearestPixel(p0), NearestPixel(p1), start, length};
}

// The side of the chord that holds the arc, the chord itself included. The
// line runs through the arc's exact ends (in 1/256 pixel), not the pixels
// nearest them, so that the fill stops where the arc does.
RowRegion ChordSide(const RoundedBox& shape, const ArcGeometry& arc) {
    if (arc.sweep.Whole()) return EveryColumn;
    constexpr int kScale = 256;
    const auto fixed = [](double v) { return int64_t(std::floor(v * kScale + 0.5)); };
    const Vector64 from{fixed(arc.exactFrom.x), fixed(arc.exactFrom.y)};
    Vector64 along{fixed(arc.exactTo.x) - from.x, fixed(arc.exactTo.y) - from.y};
    if (along == Vector64{}) {
        // The ends meet: the arc is all or nothing of the ellipse.
        if (arc.t1 - arc.t0 > std::numbers::pi) return EveryColumn;
        return [](int64_t, Columns(&)[2]) { return 0; };
    }
    const PointF middle = shape.PointAt((arc.t0 + arc.t1) / 2);
    const double side = along.x * (middle.y * kScale - from.y) - along.y * (middle.x * kScale - from.x);
    if (side > 0) along = {-along.x, -along.y};
    const HalfPlane plane(from, along, kScale);
    return [plane](int64_t y, Columns (&parts)[2]) {
        parts[0] = plane.Row(y);
        return parts[0].Empty() ? 0 : 1;
    };
}

Rect DrawArcFigure(Bitmap& target, Coverage& coverage, const Pen& pen, const Brush& brush, const Rect& box,
                   Point startRay, Point endRay, ArcClosure closure) {
    if (box.IsEmpty()) return {};
    const Stroke stroke = StrokeOf(pen);
    // Only closed figures keep a wide inside-frame outline inside the box.
    const Frame frame = closure == ArcClosure::Open ? Frame{box, stroke} : FrameOf(box, stroke);
    const RoundedBox shape = RoundedBox::Ellipse(frame.centreline);
    const ArcGeometry arc = ArcOf(shape, startRay, endRay);
    const RowRegion inSweep = [&arc](int64_t y, Columns (&parts)[2]) { return arc.sweep.Row(y, parts); };
    const Point centre = NearestPixel(shape.Centre());

    const Inks inks = FigureInks(pen, brush);
    if (closure != ArcClosure::Open && inks.fill.visible) {
        const RowRegion filled = closure == ArcClosure::Chord ? ChordSide(shape, arc) : inSweep;
        AddShapeFill(coverage, shape, &filled);
    }
    std::vector<Point> closing{arc.to};
    if (closure == ArcClosure::Pie) closing.push_back(centre);
    closing.push_back(arc.from);

    if (frame.stroke.kind == Stroke::Kind::Thin) {
        AddShapeOutline(coverage, shape, &inSweep, {frame.stroke.dash, arc.startPosition});
        if (closure != ArcClosure::Open) {
            AddThinStroke(coverage, frame.stroke.dash, closing, false, int64_t(std::floor(arc.length + 0.5)));
        }
    }
    if (frame.stroke.kind == Stroke::Kind::Wide) {
        std::vector<PointF> path;
        AppendEllipseArc(path, shape.Centre(), (frame.centreline.Width() - 1) / 2.0,
                         (frame.centreline.Height() - 1) / 2.0, arc.t0, arc.t1);
        if (closure == ArcClosure::Pie) path.push_back(shape.Centre());
        AddWideStroke(coverage, frame.stroke.width, path, closure != ArcClosure::Open);
    }
    return PaintFigure(target, coverage, inks);
}

}  // namespace

void Surface::Ellipse(int x1, int y1, int x2, int y2) {
    const Rect box = FigureBox(x1, y1, x2, y2);
    MarkPainted(DrawRoundedBox(*target_, StartFigure(), pen_, brush_, box, box.Width(), box.Height()));
}

void Surface::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    MarkPainted(DrawRoundedBox(*target_, StartFigure(), pen_, brush_, FigureBox(x1, y1, x2, y2),
                               std::abs(cornerWidth), std::abs(cornerHeight)));
}

void Surface::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    MarkPainted(DrawArcFigure(*target_, StartFigure(), pen_, brush_, FigureBox(x1, y1, x2, y2), {x3, y3},
                              {x4, y4}, ArcClosure::Open));
}

void Surface::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    MarkPainted(DrawArcFigure(*target_, StartFigure(), pen_, brush_, FigureBox(x1, y1, x2, y2), {x3, y3},
                              {x4, y4}, ArcClosure::Chord));
}

void Surface::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    MarkPainted(DrawArcFigure(*target_, StartFigure(), pen_, brush_, FigureBox(x1, y1, x2, y2), {x3, y3},
                              {x4, y4}, ArcClosure::Pie));
}

}  // namespace dotsmith
