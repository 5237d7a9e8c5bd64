#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "surface/Coverage.h"
#include "surface/Ink.h"
#include "surface/Surface.h"

namespace dotsmith {

// The figures a batch can draw, each as one call of the surface would:
// Line moves the pen to its first point and draws to its second.
enum class FigureKind { Line, Rectangle, Ellipse, Polyline, PolyBezier };

// The points of one small figure; Line, Rectangle and Ellipse read two.
using FigurePoints = std::array<Point, 4>;

// Draws the figure as one call of the surface.
void DrawFigure(Surface& s, FigureKind kind, const FigurePoints& points);

// Many small figures of one kind, drawn with the surface's pen and brush,
// with the very pixels one surface call per figure gives, but without that
// call's cost for each of them.
//
// A thin pen covers the same pixels, outline and fill alike, wherever the
// same shape stands at the same parity: lines, boxes and ovals are integer
// arithmetic relative to their points, and where the surface rounds a point
// it rounds halves to even. So each shape is drawn once through the surface,
// its covered spans are kept relative to its first point, and wherever it
// comes again they are painted with the inks of the moment (colours, mode
// and hatch may change from figure to figure). Shapes reaching further than
// the batch keeps, and figures under a wide pen or a pen style or brush
// style other than the batch started with, go through the surface.
class FigureBatch {
public:
    // reach: how far a figure's later points may lie from its first, across
    // and down, for it to be kept.
    FigureBatch(Surface& surface, FigureKind kind, int reach);
    // Marks what the batch painted dirty.
    ~FigureBatch();
    FigureBatch(const FigureBatch&) = delete;
    FigureBatch& operator=(const FigureBatch&) = delete;

    void Draw(const FigurePoints& points);

private:
    static constexpr int64_t kMaxShapes = int64_t(1) << 19;
    static constexpr uint32_t kUnknown = UINT32_MAX;
    // Which of pen, gap and fill can change a pixel: an ink that cannot is
    // left out of the figure, so each combination keeps shapes of its own.
    static constexpr int kVisibilities = 8;

    // A shape's spans: spans_[first, first + count), relative to its first point.
    struct Slot {
        uint32_t first = kUnknown;
        uint32_t count = 0;
    };

    bool Keeps(const Pen& pen, const Brush& brush) const;
    const Inks& CurrentInks();
    // The slot of the shape at its parity, or -1 when a point lies beyond the reach.
    int64_t SlotOf(const FigurePoints& points) const;
    // Draws the shape through a surface of its own and keeps its spans.
    const Slot& Learn(std::vector<Slot>& slots, int64_t index, const FigurePoints& points);
    void Paint(const Slot& slot, Point at, const Inks& inks);

    Surface& surface_;
    FigureKind kind_;
    int count_;
    int reach_;
    Pen startPen_;
    Brush startBrush_;
    std::array<std::vector<Slot>, kVisibilities> slots_;
    std::vector<Span> spans_;
    std::vector<Span> placed_;
    // The inks of the last few pens and brushes: marks in a few colours
    // take turns.
    struct KnownInks {
        Pen pen;
        Brush brush;
        Inks inks;
    };
    static constexpr size_t kKnownInks = 4;
    std::array<KnownInks, kKnownInks> knownInks_;
    size_t nextKnown_ = 0;
    Rect painted_{};
};

}  // namespace dotsmith
