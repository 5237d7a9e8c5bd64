#include "surface/Coverage.h"

#include <array>

namespace dotsmith {

namespace {

void SortByColumn(std::span<Span> row) {
    const auto byColumn = [](const Span& a, const Span& b) { return a.x0 < b.x0; };
    // Most rows of a figure hold one or two spans.
    if (row.size() > 16) {
        std::sort(row.begin(), row.end(), byColumn);
        return;
    }
    for (size_t i = 1; i < row.size(); ++i) {
        const Span s = row[i];
        size_t j = i;
        for (; j > 0 && byColumn(s, row[j - 1]); --j) row[j] = row[j - 1];
        row[j] = s;
    }
}

}  // namespace

void Coverage::Reset(const Rect& clip) {
    clip_ = clip;
    spans_.clear();
}

void Coverage::AppendMerged(const Span& s) {
    if (!resolved_.empty()) {
        Span& last = resolved_.back();
        if (last.y == s.y && last.x1 == s.x0 && last.paint == s.paint) {
            last.x1 = s.x1;
            return;
        }
    }
    resolved_.push_back(s);
}

// Overlapping spans of different paints: sweep their edges, keeping at every
// column the highest paint that covers it.
void Coverage::SweepOverlaps(std::span<const Span> row) {
    edges_.clear();
    for (const Span& s : row) {
        edges_.push_back({s.x0, +1, s.paint});
        edges_.push_back({s.x1, -1, s.paint});
    }
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
    std::array<int, 3> covering{};
    int x = edges_.front().x;
    for (size_t i = 0; i < edges_.size();) {
        const int at = edges_[i].x;
        if (at > x) {
            for (int p = 2; p >= 0; --p) {
                if (covering[size_t(p)] > 0) {
                    AppendMerged({row.front().y, x, at, Paint(p)});
                    break;
                }
            }
        }
        for (; i < edges_.size() && edges_[i].x == at; ++i) covering[size_t(edges_[i].paint)] += edges_[i].delta;
        x = at;
    }
}

// Spans of one paint merge in a single pass; only where different paints
// overlap does the sweep decide.
void Coverage::ResolveRow(std::span<Span> row) {
    SortByColumn(row);
    const size_t rowStart = resolved_.size();
    for (const Span& s : row) {
        if (resolved_.size() > rowStart && s.x0 < resolved_.back().x1) {
            if (s.paint != resolved_.back().paint) {
                resolved_.resize(rowStart);
                SweepOverlaps(row);
                return;
            }
            resolved_.back().x1 = std::max(resolved_.back().x1, s.x1);
            continue;
        }
        AppendMerged(s);
    }
}

namespace {

bool InRowOrderWithoutOverlaps(std::span<const Span> spans) {
    for (size_t i = 1; i < spans.size(); ++i) {
        const Span& before = spans[i - 1];
        const Span& s = spans[i];
        if (s.y < before.y || (s.y == before.y && s.x0 < before.x1)) return false;
    }
    return true;
}

}  // namespace

std::span<const Span> Coverage::Resolve() {
    // Outlines with a clear brush, and plain fills, come in this way already.
    if (InRowOrderWithoutOverlaps(spans_)) return spans_;
    resolved_.clear();
    // Bucket the spans by row (a counting sort): a big figure has many more
    // spans than rows.
    const auto [lowest, highest] = std::minmax_element(
        spans_.begin(), spans_.end(), [](const Span& a, const Span& b) { return a.y < b.y; });
    const int top = lowest->y;
    const size_t rows = size_t(highest->y - top + 1);
    rowStart_.assign(rows + 1, 0);
    for (const Span& s : spans_) ++rowStart_[size_t(s.y - top) + 1];
    for (size_t r = 0; r < rows; ++r) rowStart_[r + 1] += rowStart_[r];
    byRow_.resize(spans_.size());
    for (const Span& s : spans_) byRow_[size_t(rowStart_[size_t(s.y - top)]++)] = s;
    // Each row's start has moved to the next row's; the spans of row r now
    // end at rowStart_[r].
    int begin = 0;
    for (size_t r = 0; r < rows; ++r) {
        const int end = rowStart_[r];
        if (end > begin) ResolveRow(std::span<Span>(byRow_.data() + begin, size_t(end - begin)));
        begin = end;
    }
    return resolved_;
}

}  // namespace dotsmith
