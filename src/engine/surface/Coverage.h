#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Geometry.h"

namespace dotsmith {

// What a pixel of a figure is painted with. Where parts of one figure meet,
// the higher value wins: the outline covers the fill, a dash covers a gap.
enum class Paint : uint8_t { Fill, PenGap, Pen };

// Pixels [x0, x1) of row y.
struct Span {
    int y;
    int x0;
    int x1;
    Paint paint;
};

// The pixels one figure covers, gathered before anything is painted so that
// each pixel is painted exactly once however many parts of the figure reach
// it (a figure drawn twice in not-xor then restores the picture).
//
// One coverage serves figure after figure and keeps its memory, so that the
// thousands of outlines of a rubber band allocate nothing.
class Coverage {
public:
    // Forgets the last figure; the next one is clipped to clip.
    void Reset(const Rect& clip);

    const Rect& Clip() const { return clip_; }
    bool Empty() const { return spans_.empty(); }

    // Adds [x0, x1) of row y, clipped. 64-bit so that far-away figures can
    // hand in their coordinates as they are.
    void Add(int64_t y, int64_t x0, int64_t x1, Paint paint) {
        if (y < clip_.top || y >= clip_.bottom) return;
        x0 = std::max<int64_t>(x0, clip_.left);
        x1 = std::min<int64_t>(x1, clip_.right);
        if (x0 < x1) spans_.push_back({int(y), int(x0), int(x1), paint});
    }

    // The spans sorted by row, then column, without overlaps. Valid until the
    // next Reset or Add.
    std::span<const Span> Resolve();

private:
    struct Edge {
        int x;
        int delta;  // +1 where a span starts, -1 where it ends
        Paint paint;
    };

    void ResolveRow(std::span<Span> row);
    void SweepOverlaps(std::span<const Span> row);
    void AppendMerged(const Span& s);

    Rect clip_;
    std::vector<Span> spans_;
    // Working memory of Resolve.
    std::vector<int> rowStart_;
    std::vector<Span> byRow_;
    std::vector<Edge> edges_;
    std::vector<Span> resolved_;
};

// Turns pixels put one at a time along a path into spans.
class SpanWriter {
public:
    explicit SpanWriter(Coverage& coverage) : coverage_(coverage) {}
    SpanWriter(const SpanWriter&) = delete;
    SpanWriter& operator=(const SpanWriter&) = delete;
    ~SpanWriter() { Flush(); }

    void Put(int64_t x, int64_t y, Paint paint) {
        if (pending_ && y == y_ && paint == paint_) {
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

    void Flush() {
        if (pending_) coverage_.Add(y_, x0_, x1_, paint_);
        pending_ = false;
    }

private:
    Coverage& coverage_;
    bool pending_ = false;
    int64_t y_ = 0;
    int64_t x0_ = 0;
    int64_t x1_ = 0;
    Paint paint_ = Paint::Pen;
};

}  // namespace dotsmith
