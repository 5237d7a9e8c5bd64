/*
 * Gathers the spans a figure covers and resolves them into one list without overlaps. Drawing code
 * puts single pixels through SpanWriter, which joins horizontal runs of one paint and hands them
 * to Coverage::Add. Add clips each span and tracks the rows used. Resolve buckets the spans by
 * row, then either passes a row through in column order or sweeps its overlaps so the highest
 * Paint wins each pixel.
 */
#include "canvas/Coverage.h"

#include <algorithm>
#include <array>
#include <span>

namespace dotsmith {

void Coverage::Add(int64_t y, int64_t x0, int64_t x1, Paint paint) {
    if (y < clip_.top || y >= clip_.bottom) return;
    x0 = std::max<int64_t>(x0, clip_.left);
    x1 = std::min<int64_t>(x1, clip_.right);
    if (x0 >= x1) return;
    const int row = int(y);
    // top_ and bottom_ bound the rows used and size Resolve's buckets; the first span sets them.
    if (spans_.empty()) {
        top_ = row;
        bottom_ = row + 1;
    } else {
        top_ = std::min(top_, row);
        bottom_ = std::max(bottom_, row + 1);
    }
    spans_.push_back({row, int(x0), int(x1), paint});
}

namespace {

void AppendMerged(std::vector<Span>& out, const Span& s) {
    if (!out.empty()) {
        Span& last = out.back();
        // Only touching spans of one row and paint merge.
        if (last.y == s.y && last.x1 == s.x0 && last.paint == s.paint) {
            last.x1 = s.x1;
            return;
        }
    }
    out.push_back(s);
}

struct Edge {
    int x;
    int delta;  // +1 where a span starts, -1 where it ends
    Paint paint;
};

// Overlapping spans of one row: sweep their edges, keeping at every column the
// highest paint that covers it.
void SweepOverlaps(std::span<const Span> row, std::vector<Edge>& edges, std::vector<Span>& out) {
    edges.clear();
    for (const Span& s : row) {
        edges.push_back({s.x0, +1, s.paint});
        edges.push_back({s.x1, -1, s.paint});
    }
    // Only x is compared: all edges at one column are applied together before the next run is
    // emitted, so their order among themselves does not matter.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
    std::array<int, 3> covering{};
    int x = edges.front().x;
    for (size_t i = 0; i < edges.size();) {
        const int at = edges[i].x;
        if (at > x) {
            // Example: Fill [0, 10) with Pen [4, 6) gives Fill [0, 4), Pen [4, 6), Fill [6, 10); a
            // stretch no span covers emits nothing.
            for (int p = 2; p >= 0; --p) {
                if (covering[size_t(p)] > 0) {
                    AppendMerged(out, {row.front().y, x, at, Paint(p)});
                    break;
                }
            }
        }
        for (; i < edges.size() && edges[i].x == at; ++i) covering[size_t(edges[i].paint)] += edges[i].delta;
        x = at;
    }
}

void ResolveRow(std::span<Span> row, std::vector<Edge>& edges, std::vector<Span>& out) {
    if (row.size() > 1) {
        std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    }
    // reach is the furthest end so far; a span starting before it overlaps, and the whole row goes
    // to the sweep.
    int reach = row.front().x1;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i].x0 < reach) {
            SweepOverlaps(row, edges, out);
            return;
        }
        reach = std::max(reach, row[i].x1);
    }
    for (const Span& s : row) AppendMerged(out, s);
}

}  // namespace

std::vector<Span> Coverage::Resolve() const {
    std::vector<Span> out;
    if (spans_.empty()) return out;
    // Bucket the spans by row (a counting sort): a big figure has many more
    // spans than rows.
    const size_t rows = size_t(bottom_ - top_);
    std::vector<int> rowStart(rows + 1, 0);
    // Counting into index r + 1 and then summing turns the counts into offsets: rowStart[r] is
    // where row r begins in byRow.
    for (const Span& s : spans_) ++rowStart[size_t(s.y - top_) + 1];
    for (size_t r = 0; r < rows; ++r) rowStart[r + 1] += rowStart[r];
    std::vector<Span> byRow(spans_.size());
    {
        std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
        for (const Span& s : spans_) byRow[size_t(next[size_t(s.y - top_)]++)] = s;
    }
    out.reserve(spans_.size());
    std::vector<Edge> edges;
    for (size_t r = 0; r < rows; ++r) {
        const auto begin = byRow.begin() + rowStart[r];
        const auto end = byRow.begin() + rowStart[r + 1];
        if (begin != end) ResolveRow(std::span<Span>(begin, end), edges, out);
    }
    return out;
}

void SpanWriter::Put(int64_t x, int64_t y, Paint paint) {
    if (pending_ && y == y_ && paint == paint_) {
        // A pixel just right or just left of the pending run extends it. Any other pixel flushes
        // the run, so a pixel put twice lands in two spans, which Resolve later sorts out.
        if (x == x1_) {
            ++x1_;
            return;
        }
        if (x == x0_ - 1) {
            --x0_;
            return;
        }
    }
    Flush();
    pending_ = true;
    y_ = y;
    x0_ = x;
    x1_ = x + 1;
    paint_ = paint;
}

void SpanWriter::Flush() {
    if (pending_) coverage_.Add(y_, x0_, x1_, paint_);
    pending_ = false;
}

}  // namespace dotsmith
