/*
 * Finds, row by row, the columns of pixels on one side of a line or inside an angular sweep, with
 * 128-bit intermediates and results clamped to plus or minus 2^62. A Sector intersects its two
 * half-planes when the sweep is at most half a turn, unites them when wider, and takes whole rows
 * when its rays agree.
 */
#include "surface/HalfPlane.h"

#include <algorithm>

namespace dotsmith {

namespace {

__extension__ typedef __int128 Int128;

// Far enough to be outside any picture, near enough to add to safely.
constexpr int64_t kFar = int64_t(1) << 62;

int64_t ClampFar(Int128 v) { return int64_t(std::clamp<Int128>(v, -kFar, kFar)); }

// Division rounding down / up, for a positive divisor.
int64_t FloorDiv(Int128 n, Int128 d) { return ClampFar(n / d - (n % d != 0 && n < 0 ? 1 : 0)); }
// FloorDiv(-7, 2) = -4 and CeilDiv(7, 2) = 4, where plain division truncates both to -3 and 3.
int64_t CeilDiv(Int128 n, Int128 d) { return ClampFar(n / d + (n % d != 0 && n > 0 ? 1 : 0)); }

Vector64 PointingSomewhere(Vector64 v) { return v == Vector64{} ? Vector64{1, 0} : v; }

}  // namespace

Columns HalfPlane::Row(int64_t y) const {
    // Turn(direction, scale * (x, y) - origin) <= 0, written as a x + b <= 0.
    const Int128 a = -Int128(scale_) * direction_.y;
    // Expanding Turn gives a = -scale d.y and b = d.x (scale y - o.y) + d.y o.x.
    const Int128 b = Int128(direction_.x) * (Int128(scale_) * y - origin_.y) + Int128(direction_.y) * origin_.x;
    if (a == 0) return b <= 0 ? Columns{-kFar, kFar} : Columns{};
    // x <= -b / a, so the exclusive end is the floor plus one: a = 2, b = -5 gives [-2^62, 3).
    if (a > 0) return {-kFar, FloorDiv(-b, a) + 1};
    return {CeilDiv(b, -a), kFar};
}

Sector::Sector(Vector64 centre2, Vector64 start, Vector64 end)
    : fromStart_(centre2, PointingSomewhere(start), 2),
      toEnd_(centre2, {-PointingSomewhere(end).x, -PointingSomewhere(end).y}, 2) {
    start = PointingSomewhere(start);
    end = PointingSomewhere(end);
    const int64_t turn = Turn(start, end);
    // Opposite rays also have turn 0, but a negative dot product: a half turn, treated as narrow.
    whole_ = turn == 0 && start.x * end.x + start.y * end.y > 0;
    wide_ = turn > 0;
}

int Sector::Row(int64_t y, Columns (&out)[2]) const {
    if (whole_) {
        out[0] = {-kFar, kFar};
        return 1;
    }
    const Columns a = fromStart_.Row(y);
    const Columns b = toEnd_.Row(y);
    if (!wide_) {
        out[0] = Meet(a, b);
        return out[0].Empty() ? 0 : 1;
    }
    if (a.Empty() || b.Empty()) {
        out[0] = a.Empty() ? b : a;
        return out[0].Empty() ? 0 : 1;
    }
    const Columns& left = a.x0 <= b.x0 ? a : b;
    const Columns& right = a.x0 <= b.x0 ? b : a;
    // Ranges that overlap or touch merge into one; otherwise both go out, the left first.
    if (right.x0 <= left.x1) {
        out[0] = {left.x0, std::max(left.x1, right.x1)};
        return 1;
    }
    out[0] = left;
    out[1] = right;
    return 2;
}

}  // namespace dotsmith
