#include "surface/RoundedBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "surface/Curves.h"

namespace dotsmith {

namespace {
__extension__ typedef __int128 Int128;
}  // namespace

RoundedBox::RoundedBox(const Rect& box, int cornerWidth, int cornerHeight) : box_(box) {
    const int64_t w = box.Width(), h = box.Height();
    int64_t cw = std::clamp<int64_t>(cornerWidth, 1, w);
    int64_t ch = std::clamp<int64_t>(cornerHeight, 1, h);
    if (cw < 2 || ch < 2) cw = ch = 1;
    a2_ = cw - 1;
    b2_ = ch - 1;
    sx2_ = w - cw;
    sy2_ = h - ch;
    centre_ = {box.left + (w - 1) / 2.0, box.top + (h - 1) / 2.0};
    a_ = a2_ / 2.0;
    b_ = b2_ / 2.0;
    sx_ = sx2_ / 2.0;
    sy_ = sy2_ / 2.0;
    // On the corner curve (a cos t, b sin t) the slope is 1 at height
    // b^2 / sqrt(a^2 + b^2). Taken at the nearest pixel row, and at that
    // row's outermost pixel, so that positions step by whole pixels.
    const double norm = std::hypot(a_, b_);
    const double rowOffset = double(b2_ % 2) / 2;
    turnY_ = norm > 0 ? rowOffset + std::floor(b_ * b_ / norm - rowOffset + 0.5) : 0;
    turnX_ = double(HalfWidth(int64_t(2 * turnY_))) / 2;
    quarterLength_ = sy_ + turnY_ + turnX_ + sx_;
}

Vector64 RoundedBox::Centre2() const {
    return {2 * int64_t(box_.left) + box_.Width() - 1, 2 * int64_t(box_.top) + box_.Height() - 1};
}

// The largest w >= 0 with (w / a2)^2 + (t / b2)^2 <= 1, for 0 <= t <= b2.
int64_t RoundedBox::FloorX(int64_t t) const {
    if (b2_ == 0) return a2_;
    const Int128 bound = Int128(a2_) * a2_ * (Int128(b2_) * b2_ - Int128(t) * t);
    const Int128 b2b2 = Int128(b2_) * b2_;
    const double ratio = double(t) / double(b2_);
    int64_t w = int64_t(double(a2_) * std::sqrt(std::max(0.0, 1 - ratio * ratio)));
    while (Int128(w + 1) * (w + 1) * b2b2 <= bound) ++w;
    while (w > 0 && Int128(w) * w * b2b2 > bound) --w;
    return w;
}

// Half the corner ellipse's width, in doubled units, on the row t doubled
// units from its centre: the pixel may lie half a pixel above the curve
// (FloorX(t - 1)) or half a pixel beside it (FloorX(t) + 1). Pixel centres
// sit at the corner ellipse's parity.
int64_t RoundedBox::HalfWidth(int64_t t) const {
    if (t == 0) return a2_;
    int64_t half = std::min(std::max(FloorX(t - 1), FloorX(t) + 1), a2_);
    if ((a2_ - half) % 2 != 0) --half;
    return half;
}

Columns RoundedBox::Row(int64_t y) const {
    if (y < box_.top || y >= box_.bottom) return {};
    const int64_t w = box_.Width(), h = box_.Height();
    const int64_t v = std::abs(2 * (y - box_.top) - (h - 1));
    const int64_t half = HalfWidth(std::max<int64_t>(0, v - sy2_));
    return {box_.left + (w - 1 - sx2_ - half) / 2, box_.left + (w - 1 + sx2_ + half) / 2 + 1};
}

int RoundedBox::OutlineRuns(Columns above, Columns row, Columns below, Columns (&out)[2]) {
    if (row.Empty()) return 0;
    // Inside pixels have all four neighbours in the shape.
    const Columns inside{std::max({row.x0 + 1, above.x0, below.x0}), std::min({row.x1 - 1, above.x1, below.x1})};
    if (above.Empty() || below.Empty() || inside.Empty()) {
        out[0] = row;
        return 1;
    }
    out[0] = {row.x0, inside.x0};
    out[1] = {inside.x1, row.x1};
    return 2;
}

// Along the outline the pixels of a steep stretch are one per row and those
// of a flat stretch one per column, so the distance from the right side's
// middle is counted in rows up to the corner curve's 45-degree point and in
// columns beyond it.
double RoundedBox::OutlinePosition(PointF p) const {
    const double dx = p.x - centre_.x, dy = centre_.y - p.y;
    const double ax = std::abs(dx), ay = std::abs(dy);
    double along;
    if (ay <= sy_) {
        along = ay;
    } else if (ax <= sx_) {
        along = quarterLength_ - ax;
    } else {
        const double u = ax - sx_, v = ay - sy_;
        along = sy_ + (v <= turnY_ ? v : turnY_ + turnX_ - u);
    }
    const double q = quarterLength_;
    if (dy >= 0) return dx >= 0 ? along : 2 * q - along;
    return dx < 0 ? 2 * q + along : 4 * q - along;
}

std::vector<PointF> RoundedBox::Centreline() const {
    std::vector<PointF> path;
    constexpr double quarter = std::numbers::pi / 2;
    const PointF corners[4] = {{centre_.x + sx_, centre_.y - sy_},
                               {centre_.x - sx_, centre_.y - sy_},
                               {centre_.x - sx_, centre_.y + sy_},
                               {centre_.x + sx_, centre_.y + sy_}};
    for (int k = 0; k < 4; ++k) AppendEllipseArc(path, corners[k], a_, b_, k * quarter, (k + 1) * quarter);
    if (path.size() > 1 && path.back() == path.front()) path.pop_back();
    return path;
}

double RoundedBox::ParameterToward(Vector64 direction) const {
    return std::atan2(-double(direction.y) * a_, double(direction.x) * b_);
}

PointF RoundedBox::PointAt(double t) const {
    return {centre_.x + a_ * std::cos(t), centre_.y - b_ * std::sin(t)};
}

}  // namespace dotsmith
