// Gradient figures, drawn at the release into the dragged box: discs whose
// rows run from one colour to another ("intersphere" one filling the box;
// "multisphere", "dropletsphere", "wavesphere" and "risingwavesphere" a row
// of them along its longer side), and fills blended from the painting's own
// corner pixels ("interprect" bilinear, "intercolumn" along each row).
//
// They draw straight into the painting: its working copy would differ from
// it only inside the box, so copying the picture there and back adds nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "canvas/tools/GradientLines.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr int kFractionBits = 20;
constexpr int64_t kOne = int64_t(1) << kFractionBits;

struct GradientColours {
    Colour left;
    Colour right;
};

// The press colours, or with Alt the painting's pixels at the press and release points.
GradientColours SphereColours(const ToolEvent& e) {
    if (!e.shift.alt) return {e.gesture.PressPenColor, e.gesture.PressBrushColor};
    const Bitmap& picture = e.canvas.Picture();
    const Point s = e.gesture.StartPoint;
    return {picture.NearestPixel(s.x, s.y), picture.NearestPixel(e.x, e.y)};
}

Rect DraggedBox(const ToolEvent& e) {
    return Normalized({e.gesture.StartPoint.x, e.gesture.StartPoint.y, e.x, e.y});
}

bool IsFlat(const ToolEvent& e) { return e.x == e.gesture.StartPoint.x || e.y == e.gesture.StartPoint.y; }

bool LiesInside(const Rect& box, const Bitmap& picture) {
    return box.left >= 0 && box.top >= 0 && box.right < picture.Width() && box.bottom < picture.Height();
}

void ReleaseInterSphere(ToolEvent& e) {
    if (IsFlat(e)) return;
    const Rect box = DraggedBox(e);
    const int hw = box.Width() / 2, hh = box.Height() / 2;
    const GradientColours colours = SphereColours(e);
    GradientEllipse(e.canvas.Picture(), box.left + hw, hw, box.top + hh, hh, colours.left, colours.right);
}

// A disc of a row: its centre's distance from the start of its cell, and its radius.
struct CellDisc {
    int centre;
    int radius;
};
using DiscInCell = CellDisc (*)(int t, int cell, int rowLength);

// Four fifths of half a cell: the discs that leave a gap after them.
int GappedRadius(int cell) { return int(int64_t(cell / 2) * 4 / 5); }

CellDisc TouchingDisc(int, int cell, int) { return {cell / 2, cell / 2}; }

CellDisc DropletDisc(int, int cell, int) { return {GappedRadius(cell), GappedRadius(cell)}; }

// Large at both ends of the row, small in the middle.
CellDisc WaveDisc(int t, int cell, int rowLength) {
    const int m = GappedRadius(cell);
    const double phase = double(t * cell + m) * std::numbers::pi / rowLength - std::numbers::pi / 2;
    return {m, std::abs(RoundHalfEven(m * std::sin(phase)))};
}

// Small at both ends, large in the middle.
CellDisc RisingWaveDisc(int t, int cell, int rowLength) {
    const int m = GappedRadius(cell);
    const double phase = double(t * cell + m) * std::numbers::pi / rowLength;
    return {m, std::abs(RoundHalfEven(m * std::sin(phase)))};
}

// The discs whose cells come within a cell of the painting, as [first, end).
// A disc stays inside its cell, and its rows' smoothing one pixel beyond.
std::pair<int, int> DiscsNearPainting(int n, int cell, int rowStart, int paintingLength) {
    const int64_t first = std::max<int64_t>(0, -int64_t(rowStart) / cell - 2);
    const int64_t end = std::min<int64_t>(n, (int64_t(paintingLength) - rowStart) / cell + 2);
    return {int(first), int(std::max(first, end))};
}

// The discs are set along the box's longer side, as many as its half fits
// the other half (plus one) times. A box whose halves are equal would fit
// none; it gets one disc. Only the discs near the painting are drawn: a far
// drag would otherwise set hundreds of millions of them.
void DrawDiscRow(ToolEvent& e, DiscInCell discInCell) {
    EraseBand(e, EllipseBand, e.At());
    if (IsFlat(e)) return;
    const Rect box = DraggedBox(e);
    const int w = box.Width(), h = box.Height();
    const int hw = w / 2, hh = h / 2;
    const int n = std::max(hw > hh ? hw / (hh + 1) : hh / (hw + 1), 1);
    const bool horizontal = w / n > h / n;
    const int cell = horizontal ? w / n : h / n;
    const int rowLength = horizontal ? w : h;
    const int rowStart = horizontal ? box.left : box.top;
    const int across = horizontal ? box.top + hh : box.left + hw;
    const GradientColours colours = SphereColours(e);
    const Bitmap& picture = e.canvas.Picture();
    const auto [first, end] = DiscsNearPainting(n, cell, rowStart, horizontal ? picture.Width() : picture.Height());
    for (int t = first; t < end; ++t) {
        const CellDisc disc = discInCell(t, cell, rowLength);
        const int along = rowStart + t * cell + disc.centre;
        const Point centre = horizontal ? Point{along, across} : Point{across, along};
        GradientEllipse(e.canvas.Picture(), centre.x, disc.radius, centre.y, disc.radius, colours.left, colours.right);
    }
}

ToolStep DiscRowRelease(DiscInCell discInCell) {
    return [discInCell](ToolEvent& e) { DrawDiscRow(e, discInCell); };
}

std::array<int64_t, 3> BytesAt(const Bitmap& picture, int x, int y) {
    const uint8_t* p = picture.ScanLine(y) + size_t(x) * 3;
    return {p[0], p[1], p[2]};
}

// Bilinear in 20-bit fixed point, truncated: each row's ends are blended
// down the left and right sides, then the row runs from one to the other.
// The band is still on the painting, so the top-left corner is read with it.
void ReleaseInterRect(ToolEvent& e) {
    Bitmap& picture = e.canvas.Picture();
    const Rect box = DraggedBox(e);
    if (!LiesInside(box, picture)) return;
    const auto topLeft = BytesAt(picture, box.left, box.top), topRight = BytesAt(picture, box.right, box.top);
    const auto bottomLeft = BytesAt(picture, box.left, box.bottom);
    const auto bottomRight = BytesAt(picture, box.right, box.bottom);
    const int64_t gx = box.Width() == 0 ? 0 : kOne / box.Width();
    const int64_t gy = box.Height() == 0 ? 0 : kOne / box.Height();
    int64_t p = 0, q = kOne;
    for (int y = box.top; y <= box.bottom; ++y, p += gy, q -= gy) {
        std::array<int64_t, 3> value{}, step{};
        for (size_t c = 0; c < 3; ++c) {
            const int64_t left = (topLeft[c] * q + bottomLeft[c] * p) >> kFractionBits;
            const int64_t right = (topRight[c] * q + bottomRight[c] * p) >> kFractionBits;
            value[c] = left << kFractionBits;
            step[c] = (right - left) * gx;
        }
        uint8_t* pixel = picture.RawScanLine(y) + size_t(box.left) * 3;
        for (int x = box.left; x <= box.right; ++x, pixel += 3) {
            for (size_t c = 0; c < 3; ++c) {
                pixel[c] = uint8_t(value[c] >> kFractionBits);
                value[c] += step[c];
            }
        }
    }
    picture.MarkDirty({box.left, box.top, box.right + 1, box.bottom + 1});
}

// Every row from the top-left corner's colour to the bottom-right one's.
void ReleaseInterColumn(ToolEvent& e) {
    Bitmap& picture = e.canvas.Picture();
    const Rect box = DraggedBox(e);
    if (!LiesInside(box, picture)) return;
    GradientBlock(picture, box.left, box.right, box.top, box.bottom, picture.Pixel(box.left, box.top),
                  picture.Pixel(box.right, box.bottom));
}

}  // namespace

// Integer midpoint steps from the top of the ellipse; each row is one
// gradient line across the ellipse at that height. While the steps stay on
// one height the line only widens, and each wider line covers the narrower
// one and its smoothed ends exactly, so only the widest is drawn. The error
// terms grow with the cube of the radii: past a million pixels they need more
// than 64 bits.
void GradientEllipse(Bitmap& bitmap, int cx, int rx, int cy, int ry, Colour a, Colour b) {
    // Wholly off the bitmap, however long the walk would be, nothing shows.
    if (int64_t(cx) + rx + 2 < 0 || int64_t(cx) - rx - 2 >= bitmap.Width() || int64_t(cy) + ry < 0 ||
        int64_t(cy) - ry >= bitmap.Height()) {
        return;
    }
    __extension__ using Wide = __int128;
    const Wide a2 = 2 * Wide(rx) * rx;
    const Wide b2 = 2 * Wide(ry) * ry;
    int64_t x = 0, y = ry;
    Wide dx = 1, dy = a2 * ry - 1;
    Wide err = dy / 2;
    while (y >= 0) {
        const int64_t rowX = x, rowY = y;
        if (err >= 0) {
            dx += b2;
            err -= dx + 1;
            ++x;
        }
        if (err < 0) {
            dy -= a2;
            err += dy - 1;
            --y;
        }
        if (y == rowY) continue;
        GradientRow(bitmap, int(cy + rowY), int(cx - rowX), int(cx + rowX), a, b);
        GradientRow(bitmap, int(cy - rowY), int(cx - rowX), int(cx + rowX), a, b);
    }
}

void GradientBlock(Bitmap& bitmap, int x1, int x2, int firstRow, int lastRow, Colour a, Colour b) {
    for (int row = firstRow; row <= lastRow; ++row) GradientRow(bitmap, row, x1, x2, a, b);
}

void RegisterGradientFigures(ToolTable& tools) {
    tools.Add("intersphere", {.release = ReleaseInterSphere, .band = EllipseBand});
    tools.Add("multisphere", {.release = DiscRowRelease(TouchingDisc), .band = EllipseBand});
    tools.Add("dropletsphere", {.release = DiscRowRelease(DropletDisc), .band = EllipseBand});
    tools.Add("wavesphere", {.release = DiscRowRelease(WaveDisc), .band = EllipseBand});
    tools.Add("risingwavesphere", {.release = DiscRowRelease(RisingWaveDisc), .band = EllipseBand});
    tools.Add("interprect", {.release = ReleaseInterRect, .band = RectangleBand});
    tools.Add("intercolumn", {.release = ReleaseInterColumn, .band = RectangleBand});
}

}  // namespace dotsmith
