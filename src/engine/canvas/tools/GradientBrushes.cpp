// The gradient brush, which lays three short gradient lines across the
// pointer between two colours sampled from the painting, and the mix brush,
// a freehand pen in the colour mixed from the painting at the press. Both
// sample along the row, or down the column with Alt, a pen width to either side.
#include "canvas/tools/GradientLines.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr int kGradientLinesPerMove = 3;

enum class LineAxis { Row, Column };

std::array<float, 3> BytesOf(Colour c) { return {float(BlueOf(c)), float(GreenOf(c)), float(RedOf(c))}; }

// The running value starts at c1 and takes its step before each pixel is
// written, in 32-bit floats, so the line ends at c2 + s.
void GradientLine(Bitmap& bitmap, LineAxis axis, int line, int from, int to, Colour c1, Colour c2) {
    const bool alongRow = axis == LineAxis::Row;
    const int lines = alongRow ? bitmap.Height() : bitmap.Width();
    const int length = alongRow ? bitmap.Width() : bitmap.Height();
    if (line < 0 || line >= lines) return;
    if (from > to) std::swap(from, to);
    std::array<float, 3> value = BytesOf(c1);
    const std::array<float, 3> end = BytesOf(c2);
    std::array<float, 3> step{};
    if (from != to) {
        for (size_t c = 0; c < 3; ++c) step[c] = (end[c] - value[c]) / float(to - from);
    }
    uint8_t* first = alongRow ? bitmap.RawScanLine(line) : bitmap.RawScanLine(0) + size_t(line) * 3;
    const size_t stride = alongRow ? 3 : bitmap.RowBytes();
    for (int p = from; p <= to; ++p) {
        for (size_t c = 0; c < 3; ++c) value[c] += step[c];
        if (p < 0 || p >= length) continue;
        uint8_t* pixel = first + size_t(p) * stride;
        for (size_t c = 0; c < 3; ++c) pixel[c] = ClampByte(RoundHalfEven(value[c]));
    }
    const int written = std::max(from, 0), stop = std::min(to + 1, length);
    if (written < stop) {
        bitmap.MarkDirty(alongRow ? Rect{written, line, stop, line + 1} : Rect{line, written, line + 1, stop});
    }
    const auto smooth = [&](int p) { alongRow ? SmoothPixel(bitmap, p, line) : SmoothPixel(bitmap, line, p); };
    smooth(from - 1);
    smooth(to + 1);
}

struct SampledPair {
    Colour first;
    Colour second;
};

// The pixels a pen width to the left and right of the pointer, or above and below it with Alt.
SampledPair SampleAcross(const ToolEvent& e) {
    const Bitmap& picture = e.canvas.Picture();
    const int w = e.canvas.Canvas().GetPen().width;
    if (e.shift.alt) return {picture.NearestPixel(e.x, e.y - w), picture.NearestPixel(e.x, e.y + w)};
    return {picture.NearestPixel(e.x - w, e.y), picture.NearestPixel(e.x + w, e.y)};
}

// The colours are sampled once, before the first line: the later lines keep
// them even where the earlier ones covered the sampled pixels.
void GradientBrushMove(ToolEvent& e) {
    const SampledPair colours = SampleAcross(e);
    const int w = e.canvas.Canvas().GetPen().width;
    Bitmap& picture = e.canvas.Picture();
    for (int i = 0; i < kGradientLinesPerMove; ++i) {
        if (e.shift.alt) {
            GradientColumn(picture, e.x - i, e.y - w, e.y + w, colours.first, colours.second);
        } else {
            GradientRow(picture, e.y + i, e.x - w, e.x + w, colours.first, colours.second);
        }
    }
}

void PressMixBrush(ToolEvent& e) {
    const SampledPair colours = SampleAcross(e);
    e.Canvas().SetPenColor(MixColors(colours.first, colours.second));
}

}  // namespace

void GradientRow(Bitmap& bitmap, int row, int from, int to, Colour c1, Colour c2) {
    GradientLine(bitmap, LineAxis::Row, row, from, to, c1, c2);
}

void GradientColumn(Bitmap& bitmap, int column, int from, int to, Colour c1, Colour c2) {
    GradientLine(bitmap, LineAxis::Column, column, from, to, c1, c2);
}

void SmoothPixel(Bitmap& bitmap, int x, int y) {
    if (x <= 0 || y <= 0 || x >= bitmap.Width() - 1 || y >= bitmap.Height() - 1) return;
    const uint8_t* above = bitmap.RawScanLine(y - 1) + size_t(x) * 3;
    const uint8_t* below = bitmap.RawScanLine(y + 1) + size_t(x) * 3;
    uint8_t* pixel = bitmap.RawScanLine(y) + size_t(x) * 3;
    for (int c = 0; c < 3; ++c) pixel[c] = uint8_t((pixel[c + 3] + below[c] + pixel[c - 3] + above[c]) >> 2);
    bitmap.MarkDirty({x, y, x + 1, y + 1});
}

// After the stroke tools: the mix brush draws as "freehand" does.
void RegisterGradientBrushes(ToolTable& tools) {
    const ToolSteps* freehand = tools.Find("freehand");
    if (!freehand) throw std::logic_error("the mix brush needs \"freehand\" registered first");
    tools.Add("gradientbrush", {.move = GradientBrushMove});
    tools.Add("mixbrush", {.press = PressMixBrush, .move = freehand->move});
}

}  // namespace dotsmith
