#pragma once
#include <algorithm>
#include <cstdint>

namespace dotsmith {

// Integer points and directions too far-reaching for Point.
struct Vector64 {
    int64_t x = 0;
    int64_t y = 0;
    friend constexpr bool operator==(Vector64, Vector64) = default;
};

// a.x * b.y - a.y * b.x: negative when b lies counter-clockwise of a on
// screen (y pointing down). Components up to 2^30 keep it exact.
constexpr int64_t Turn(Vector64 a, Vector64 b) { return a.x * b.y - a.y * b.x; }

// Columns [x0, x1) of one row; 64-bit so that an unbounded side stays exact.
struct Columns {
    int64_t x0 = 0;
    int64_t x1 = 0;
    bool Empty() const { return x0 >= x1; }
};

inline Columns Meet(Columns a, Columns b) { return {std::max(a.x0, b.x0), std::min(a.x1, b.x1)}; }

// The pixels on one side of a line, the line itself included: those whose
// point scale * (x, y) lies counter-clockwise of the ray from origin along
// direction (or on it). Exact integer arithmetic, so a pixel on the line
// always falls the same way.
class HalfPlane {
public:
    HalfPlane(Vector64 origin, Vector64 direction, int scale)
        : origin_(origin), direction_(direction), scale_(scale) {}

    Columns Row(int64_t y) const;

private:
    Vector64 origin_;
    Vector64 direction_;
    int scale_;
};

// The counter-clockwise sweep (on screen) from a start ray to an end ray
// about a centre given in doubled coordinates (pixel (x, y) is at (2x, 2y)),
// so that a centre between pixels stays exact. Equal rays sweep the whole
// turn; a zero ray points right.
class Sector {
public:
    Sector(Vector64 centre2, Vector64 start, Vector64 end);

    bool Whole() const { return whole_; }
    // The at most two column ranges of row y inside the sweep; returns how many.
    int Row(int64_t y, Columns (&out)[2]) const;

private:
    HalfPlane fromStart_;
    HalfPlane toEnd_;
    bool whole_;
    bool wide_;  // more than half a turn: one side of either ray will do
};

}  // namespace dotsmith
