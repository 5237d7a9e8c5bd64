/*
 * Builds selection masks from rectangles, ellipses, polygons and colour matches. The ellipse and
 * the polygon each supply a function listing where a horizontal line runs inside the shape;
 * MaskFromSpans calls it once per row at the pixel centres, or four times per row with
 * antialiasing, and turns the spans into coverage through AddSpan. The rectangle fills rows
 * directly, and the wand either tests every pixel or floods out from the clicked one. Every
 * builder ends with FindBounds so the mask's bounds match its coverage.
 */
#include "selection/SelectionShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dotsmith {

namespace {

// Sub-rows are sampled at y + 0.125, 0.375, 0.625 and 0.875.
constexpr int kSubRows = 4;

// Adds the coverage of the spans [from, to) of one sampled line to a row of
// pixel coverage, in units of 1 / kSubRows of a pixel's area.
void AddSpan(std::vector<float>& row, double from, double to, float weight) {
    const int width = int(row.size());
    from = std::clamp(from, 0.0, double(width));
    to = std::clamp(to, 0.0, double(width));
    if (to <= from) return;
    const int first = int(from);
    // Example: from 2.25 to 4.5 with weight 0.25 adds 0.1875 to pixel 2, 0.25 to pixel 3 and 0.125
    // to pixel 4; the ceil keeps a span ending exactly at 4 out of pixel 4.
    const int last = std::min(int(std::ceil(to)) - 1, width - 1);
    // A span inside one pixel adds just its own length.
    if (first == last) {
        row[size_t(first)] += float(to - from) * weight;
        return;
    }
    row[size_t(first)] += float(first + 1 - from) * weight;
    for (int x = first + 1; x < last; ++x) row[size_t(x)] += weight;
    row[size_t(last)] += float(to - last) * weight;
}

// Fills each row of a mask from the spans a shape has on horizontal lines:
// spansAt(y, out) lists the [from, to) pairs of the shape on the line at y.
template <typename SpansAt>
SelectionMask MaskFromSpans(int width, int height, int top, int bottom, bool antialias, SpansAt spansAt) {
    SelectionMask mask(width, height);
    std::vector<float> coverage(size_t(std::max(width, 0)));
    std::vector<double> spans;
    // Rows outside the shape's band, or outside the picture, stay at zero.
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        uint8_t* row = mask.MutableRow(y);
        if (antialias) {
            for (int sub = 0; sub < kSubRows; ++sub) {
                spans.clear();
                spansAt(y + (sub + 0.5) / kSubRows, spans);
                // Spans come in pairs; an odd last value is dropped.
                for (size_t i = 0; i + 1 < spans.size(); i += 2) AddSpan(coverage, spans[i], spans[i + 1], 1.0f / kSubRows);
            }
            // The cap at 1 keeps float rounding in the sums from pushing a value past 255.
            for (int x = 0; x < width; ++x) row[x] = uint8_t(std::lround(std::min(coverage[size_t(x)], 1.0f) * 255));
        } else {
            spans.clear();
            spansAt(y + 0.5, spans);
            // A pixel is in when its centre is: the span [from, to) holds the
            // centres from round(from) up to round(to) excluded.
            for (size_t i = 0; i + 1 < spans.size(); i += 2) {
                // Example: a span from 2.5 to 5.5 gives first ceil(2.0) = 2 and end ceil(5.0) = 5,
                // so pixels 2 to 4 are filled.
                const int first = std::clamp(int(std::ceil(spans[i] - 0.5)), 0, width);
                const int end = std::clamp(int(std::ceil(spans[i + 1] - 0.5)), 0, width);
                // The max keeps the fill from running backward when end lies below first.
                std::fill(row + first, row + std::max(first, end), uint8_t(255));
            }
        }
    }
    mask.FindBounds();
    return mask;
}

}  // namespace

SelectionMask RectangleMask(int width, int height, Rect rect) {
    // Clipping first keeps each row's fill inside the mask.
    rect = Intersection(Normalized(rect), {0, 0, width, height});
    SelectionMask mask(width, height);
    for (int y = rect.top; y < rect.bottom; ++y) std::fill(mask.MutableRow(y) + rect.left, mask.MutableRow(y) + rect.right, uint8_t(255));
    mask.FindBounds();
    return mask;
}

SelectionMask EllipseMask(int width, int height, Rect box, bool antialias) {
    box = Normalized(box);
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0;
    const double ry = box.Height() / 2.0;
    // A box with no width or no height selects nothing.
    if (rx <= 0 || ry <= 0) return SelectionMask(width, height);
    return MaskFromSpans(width, height, box.top, box.bottom, antialias, [&](double y, std::vector<double>& spans) {
        const double dy = (y - cy) / ry;
        if (dy * dy >= 1) return;
        // Example: box {0, 0, 10, 10} at y = 5.5 gives dy = 0.1 and half about 4.975, so the span
        // is about [0.025, 9.975].
        const double half = rx * std::sqrt(1 - dy * dy);
        spans.push_back(cx - half);
        spans.push_back(cx + half);
    });
}

SelectionMask PolygonMask(int width, int height, std::span<const EdgePoint> outline, bool antialias) {
    // Fewer than three points enclose no area.
    if (outline.size() < 3) return SelectionMask(width, height);
    double top = outline[0].y, bottom = outline[0].y;
    for (const EdgePoint& p : outline) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // The band is widened to whole rows so that rows the outline only partly reaches are still
    // sampled.
    return MaskFromSpans(width, height, int(std::floor(top)), int(std::ceil(bottom)), antialias,
                         [&](double y, std::vector<double>& spans) {
                             for (size_t i = 0; i < outline.size(); ++i) {
                                 const EdgePoint& a = outline[i];
                                 const EdgePoint& b = outline[(i + 1) % outline.size()];
                                 // Half-open in y, so that a vertex on the line counts once.
                                 if ((a.y <= y) == (b.y <= y)) continue;
                                 // The half-open test skips horizontal edges, so b.y - a.y is
                                 // never zero here.
                                 spans.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
                             }
                             // Sorted crossings pair up as inside runs, which gives the even-odd
                             // rule.
                             std::sort(spans.begin(), spans.end());
                         });
}

namespace {

bool WithinTolerance(const uint8_t* pixel, const uint8_t* clicked, int tolerance) {
    return std::abs(pixel[0] - clicked[0]) <= tolerance && std::abs(pixel[1] - clicked[1]) <= tolerance &&
           std::abs(pixel[2] - clicked[2]) <= tolerance;
}

}  // namespace

SelectionMask WandMask(const Bitmap& picture, Point clicked, int tolerance, bool everywhere) {
    const int width = picture.Width();
    const int height = picture.Height();
    SelectionMask mask(width, height);
    // A click outside the picture selects nothing.
    if (!picture.Contains(clicked.x, clicked.y)) return mask;
    uint8_t seed[3];
    // The clicked pixel's channels are copied once as the colour every other pixel is compared
    // with.
    std::copy_n(picture.ScanLine(clicked.y) + size_t(clicked.x) * 3, 3, seed);
    const auto matches = [&](int x, int y) { return WithinTolerance(picture.ScanLine(y) + size_t(x) * 3, seed, tolerance); };
    if (everywhere) {
        for (int y = 0; y < height; ++y) {
            uint8_t* row = mask.MutableRow(y);
            const uint8_t* pixel = picture.ScanLine(y);
            // Without connection each pixel is tested on its own.
            for (int x = 0; x < width; ++x, pixel += 3) row[x] = WithinTolerance(pixel, seed, tolerance) ? 255 : 0;
        }
        mask.FindBounds();
        return mask;
    }
    // Scanline flood: each run found is filled whole, and the rows above and
    // below it are searched for runs still to fill.
    std::vector<Point> pending{clicked};
    while (!pending.empty()) {
        const Point seedPoint = pending.back();
        pending.pop_back();
        uint8_t* row = mask.MutableRow(seedPoint.y);
        // A point may be pushed twice before its run is filled; the second visit finds it already
        // taken.
        if (row[seedPoint.x] != 0) continue;
        int left = seedPoint.x;
        int right = seedPoint.x;
        while (left > 0 && row[left - 1] == 0 && matches(left - 1, seedPoint.y)) --left;
        while (right + 1 < width && row[right + 1] == 0 && matches(right + 1, seedPoint.y)) ++right;
        std::fill(row + left, row + right + 1, uint8_t(255));
        for (const int y : {seedPoint.y - 1, seedPoint.y + 1}) {
            if (y < 0 || y >= height) continue;
            const uint8_t* next = mask.Row(y);
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool open = next[x] == 0 && matches(x, y);
                // Only the first pixel of each open run is pushed; popping it later fills that run
                // out to both ends.
                if (open && !inRun) pending.push_back({x, y});
                inRun = open;
            }
        }
    }
    // The flood wrote rows directly, so the bounds are found afterwards.
    mask.FindBounds();
    return mask;
}

}  // namespace dotsmith
