#pragma once
#include <cstdint>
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
class Coverage {
public:
    explicit Coverage(const Rect& clip) : clip_(clip) {}

    const Rect& Clip() const { return clip_; }
    bool Empty() const { return spans_.empty(); }

    // Adds [x0, x1) of row y, clipped. 64-bit so that far-away figures can
    // hand in their coordinates as they are.
    void Add(int64_t y, int64_t x0, int64_t x1, Paint paint);

    // The spans sorted by row, then column, without overlaps; adjacent spans
    // of one paint are merged.
    std::vector<Span> Resolve() const;

private:
    Rect clip_;
    std::vector<Span> spans_;
    int top_ = 0;
    int bottom_ = 0;
};

// Turns pixels put one at a time along a path into spans.
class SpanWriter {
public:
    explicit SpanWriter(Coverage& coverage) : coverage_(coverage) {}
    SpanWriter(const SpanWriter&) = delete;
    SpanWriter& operator=(const SpanWriter&) = delete;
    ~SpanWriter() { Flush(); }

    void Put(int64_t x, int64_t y, Paint paint);
    void Flush();

private:
    Coverage& coverage_;
    bool pending_ = false;
    int64_t y_ = 0;
    int64_t x0_ = 0;
    int64_t x1_ = 0;
    Paint paint_ = Paint::Pen;
};

}  // namespace dotsmith
