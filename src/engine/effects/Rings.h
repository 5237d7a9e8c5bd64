#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dotsmith {

// A picture cut into rings about its centre, each kWidth pixels wide.
// Twist turns every ring by its own angle, so the pixels of one ring read
// one ring of the source: visited ring by ring, and row by row within a ring,
// consecutive pixels read neighbouring source pixels, where row by row over
// the whole picture they would read pixels far apart.
class Rings {
public:
    static constexpr int kWidth = 8;

    Rings(int width, int height) : width_(width), height_(height) {
        const double farthest = std::sqrt(double(Doubled(width - 1, width) * Doubled(width - 1, width) +
                                                 Doubled(height - 1, height) * Doubled(height - 1, height)));
        count_ = int(farthest / (2 * kWidth)) + 1;
    }

    int Count() const { return count_; }

    // Calls visit(x, y) once for every pixel of ring k in the top-left
    // quarter, where x and y are at most their mirror images width - 1 - x
    // and height - 1 - y. The mirror images lie in the same ring.
    template <typename Visit>
    void ForEachQuarterPixel(int k, Visit visit) const {
        const int columnEnd = (width_ - 1) / 2 + 1;
        ForEachRow(k, (height_ - 1) / 2 + 1, [&](int y, int outer, int inner) {
            const int end = std::min(inner >= width_ - inner ? width_ - outer : inner, columnEnd);
            for (int x = outer; x < end; ++x) visit(x, y);
        });
    }

    // The rings in an order that alternates inner and outer ones, so that
    // any run of consecutive places holds about as many pixels as another.
    int RingAt(int place) const { return place % 2 == 0 ? place / 2 : count_ - 1 - place / 2; }

private:
    // Calls row(y, outer, inner) for the rows of ring k above rowEnd: the
    // ring's pixels of row y run from column outer up to inner and from
    // width - inner up to width - outer, or across the middle when inner
    // reaches it.
    template <typename Row>
    void ForEachRow(int k, int rowEnd, Row row) const {
        const int64_t reach = 2 * int64_t(k + 1) * kWidth;
        const int firstRow = std::max(0, int(((height_ - 1) - reach) / 2));
        const int endRow = std::min({height_, int(((height_ - 1) + reach) / 2) + 2, rowEnd});
        for (int y = firstRow; y < endRow; ++y) {
            const int64_t dy = Doubled(y, height_);
            row(y, FirstInside(dy * dy, LimitOf(k + 1)), FirstInside(dy * dy, LimitOf(k)));
        }
    }

    // Coordinates doubled and taken from the centre, so that they stay whole.
    static int64_t Doubled(int i, int size) { return 2 * int64_t(i) - (size - 1); }
    // Ring k holds the pixels whose squared doubled distance d is at least
    // LimitOf(k) and below LimitOf(k + 1).
    static int64_t LimitOf(int k) { return 4 * int64_t(k) * kWidth * int64_t(k) * kWidth; }

    // The first column of a row whose squared doubled distance lies below
    // limit; the row's columns inside are that one to its mirror image.
    int FirstInside(int64_t dySquared, int64_t limit) const {
        const auto inside = [&](int x) { return Doubled(x, width_) * Doubled(x, width_) + dySquared < limit; };
        const int middle = (width_ - 1) / 2;
        if (!inside(middle)) return width_;
        const double reach = std::sqrt(double(limit - dySquared));
        int x = std::clamp(int(((width_ - 1) - reach) / 2), 0, middle);
        while (x > 0 && inside(x - 1)) --x;
        while (!inside(x)) ++x;
        return x;
    }

    int width_;
    int height_;
    int count_;
};

}  // namespace dotsmith
