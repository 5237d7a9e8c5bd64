// Brushes that magnify: the stretch brushes widen a strip about the press
// point into a square along one axis ("mbHorOval", "mbVerOval" show it in a
// disc, "mbHorBox", "mbVerBox" leave every square drawn), and the zoom
// brushes show the square under the pointer over the whole painting
// ("zoombrush" gives the painting back at the release, "zoomkeepbrush" keeps
// the view).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "canvas/tools/BrushDiscs.h"
#include "core/Numbers.h"
#include "effects/Resample.h"

namespace dotsmith {

namespace {

constexpr int kSmallestHalfWidth = 5;
constexpr float kMitchellSupport = 2.0f;
constexpr int kPenWidthAfterZoomKeep = 2;

enum class StretchAxis { Horizontal, Vertical };
enum class StretchShape { Oval, Box };

// A drag to the right takes the narrowest strip, one to the left the whole
// square (no magnification).
int StretchHalfWidth(int c, const Drag& drag) {
    const int e = RoundHalfEven(c * std::max(std::abs(drag.Degrees()), 1.0) / 180);
    return std::clamp(e, kSmallestHalfWidth, c);
}

Rect StripOf(const Rect& square, int c, int e, StretchAxis axis) {
    const Point centre{square.left + c, square.top + c};
    if (axis == StretchAxis::Horizontal) return {centre.x - e, centre.y - c, centre.x + e, centre.y + c};
    return {centre.x - c, centre.y - e, centre.x + c, centre.y + e};
}

// `StretchLens`. An oval puts the last move's square back first; a box
// draws over whatever earlier squares left.
void StretchLens(TkryDrawImage& canvas, const FixedLens& lens, StretchAxis axis, StretchShape shape) {
    EnsurePressCopy(canvas);
    const Bitmap& pressTime = canvas.WorkBitmap;
    const int c = lens.now.radius;
    const Rect square = LensSquare(lens.now, pressTime);
    const Bitmap strip = CopyArea(pressTime, StripOf(square, c, StretchHalfWidth(c, lens.drag), axis));
    Bitmap stretched(2 * c, 2 * c);
    Resample(strip, stretched, MitchellKernel, kMitchellSupport);
    if (shape == StretchShape::Box) {
        Surface(canvas.Picture()).Draw(square.left, square.top, stretched);
        return;
    }
    RestoreArea(pressTime, canvas.Picture(), LensSquare(lens.last, pressTime));
    CompositeDisc(stretched, canvas.Picture(), square.left, square.top);
}

ToolSteps StretchTool(StretchAxis axis, StretchShape shape) {
    return {.press = CapturePressPicture,
            .move = [axis, shape](ToolEvent& e) { StretchLens(e.canvas, PlaceFixedLens(e), axis, shape); }};
}

bool SameSize(const Bitmap& a, const Bitmap& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

// The source index that destination index d shows when count source pixels
// are stretched over size: the nearest one, centre to centre, as the
// surface's StretchDraw samples.
int NearestSource(int d, int size, int count) { return int((2 * int64_t(d) + 1) * count / (2 * int64_t(size))); }

// Stretches area of source over the whole destination. Each source row is
// widened once; the destination rows that repeat it are copies of the first.
void MagnifyOver(const Bitmap& source, const Rect& area, Bitmap& destination) {
    const int width = destination.Width();
    const int height = destination.Height();
    std::vector<size_t> columnOffsets;
    columnOffsets.reserve(size_t(width));
    for (int x = 0; x < width; ++x) columnOffsets.push_back(size_t(area.left + NearestSource(x, width, area.Width())) * 3);
    int widenedRow = -1;
    for (int y = 0; y < height; ++y) {
        const int sourceRow = area.top + NearestSource(y, height, area.Height());
        uint8_t* out = destination.RawScanLine(y);
        if (sourceRow == widenedRow) {
            std::memcpy(out, destination.RawScanLine(y - 1), destination.RowBytes());
            continue;
        }
        const uint8_t* in = source.ScanLine(sourceRow);
        for (size_t x = 0; x < columnOffsets.size(); ++x) std::memcpy(out + x * 3, in + columnOffsets[x], 3);
        widenedRow = sourceRow;
    }
    destination.MarkDirty(destination.Bounds());
}

// `ZoomView`: ZoomLensRect is the square of radius r about (x, y) within
// the press-time picture. Every pixel of the painting changes with it, so a
// move costs the painting; it is kept to one widening per source row and
// copies of it.
void ZoomView(TkryDrawImage& canvas, int x, int y, int radius) {
    if (!SameSize(canvas.ZoomCopy, canvas.Picture())) canvas.CaptureZoomCopy();
    const Bitmap& pressTime = canvas.ZoomCopy;
    Rect& lens = Gesture().ZoomLensRect;
    lens = {std::max(x - radius, 0), std::max(y - radius, 0), std::min(x + radius, pressTime.Width() - 1),
            std::min(y + radius, pressTime.Height() - 1)};
    // A pointer so far off the painting that its square misses it has nothing to show.
    if (lens.right < lens.left || lens.bottom < lens.top) return;
    MagnifyOver(pressTime, {lens.left, lens.top, lens.right + 1, lens.bottom + 1}, canvas.Picture());
}

void PressZoom(ToolEvent& e) { e.canvas.CaptureZoomCopy(); }

void ZoomMove(ToolEvent& e) { ZoomView(e.canvas, e.x, e.y, TravellingRadius(e.Canvas().GetPen().width)); }

void ReleaseZoom(ToolEvent& e) {
    if (SameSize(e.canvas.ZoomCopy, e.canvas.Picture())) {
        RestoreArea(e.canvas.ZoomCopy, e.canvas.Picture(), e.canvas.Picture().Bounds());
    }
}

void ReleaseZoomKeep(ToolEvent& e) {
    e.canvas.Shape = "freehand";
    e.Canvas().SetPenWidth(kPenWidthAfterZoomKeep);
}

}  // namespace

void RegisterStretchZoomBrushes(ToolTable& tools) {
    tools.Add("mbHorOval", StretchTool(StretchAxis::Horizontal, StretchShape::Oval));
    tools.Add("mbVerOval", StretchTool(StretchAxis::Vertical, StretchShape::Oval));
    tools.Add("mbHorBox", StretchTool(StretchAxis::Horizontal, StretchShape::Box));
    tools.Add("mbVerBox", StretchTool(StretchAxis::Vertical, StretchShape::Box));
    tools.Add("zoombrush", {.press = PressZoom, .move = ZoomMove, .release = ReleaseZoom});
    tools.Add("zoomkeepbrush", {.press = PressZoom, .move = ZoomMove, .release = ReleaseZoomKeep});
}

}  // namespace dotsmith
