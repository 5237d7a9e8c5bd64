/*
 * Caches the pixels each small figure covers so that repeated shapes are stamped rather than
 * redrawn. Draw turns the figure's points into a slot index, and an unseen slot is learned by
 * drawing the shape once on a scratch bitmap, its pixels appended to one shared list. Figures
 * beyond the reach, or all figures when the constructor left the slot table empty, go straight to
 * the drawer.
 */
#include "canvas/tools/FigureStamps.h"

namespace dotsmith {

namespace {

bool StampsMatchTheSurface(const Pen& pen) {
    return pen.width <= 1 && pen.style == PenStyle::Solid && pen.mode == PenMode::Copy;
}

constexpr int kParities = 4;

// 0 to 3 from the low bits of x and y: (5, 2) gives 2.
int Parity(Point p) { return (p.x & 1) * 2 + (p.y & 1); }

int64_t ShapeCount(int count, int reach) {
    const int64_t side = 2 * int64_t(reach) + 1;
    int64_t shapes = kParities;
    // One parity digit times a squared side for each later point: count 3 with reach 8 gives 4 *
    // 289 * 289 = 334084 slots, under kMaxShapes, while count 4 exceeds it.
    for (int i = 1; i < count; ++i) shapes *= side * side;
    return shapes;
}

}  // namespace

FigureStamps::FigureStamps(FigureDrawer draw, int count, int reach, const Pen& pen)
    : draw_(draw), count_(count), reach_(reach) {
    // Returning early leaves slots_ empty, so SlotOf gives -1 and every figure is drawn by draw_.
    if (!StampsMatchTheSurface(pen) || reach < 0 || reach > kMaxReach) return;
    if (ShapeCount(count, reach) > kMaxShapes) return;
    slots_.resize(size_t(ShapeCount(count, reach)));
}

int64_t FigureStamps::SlotOf(const FigurePoints& points) const {
    if (slots_.empty()) return -1;
    const int side = 2 * reach_ + 1;
    int64_t slot = Parity(points[0]);
    for (int i = 1; i < count_; ++i) {
        const int dx = points[size_t(i)].x - points[0].x + reach_;
        const int dy = points[size_t(i)].y - points[0].y + reach_;
        if (dx < 0 || dx >= side || dy < 0 || dy >= side) return -1;
        // Mixed-radix digits: with reach 1 (side 3), points (4, 5) and (5, 4) give parity 1, dx 2,
        // dy 0, so slot (1*3+2)*3+0 = 15.
        slot = (slot * side + dx) * side + dy;
    }
    return slot;
}

const FigureStamps::Slot& FigureStamps::Learn(int64_t index, const FigurePoints& points) {
    // At the first point's parity, with a pixel of margin around the reach.
    const Point centre{reach_ + 2 - (points[0].x & 1), reach_ + 2 - (points[0].y & 1)};
    FigurePoints placed = points;
    for (Point& p : placed) p = {p.x - points[0].x + centre.x, p.y - points[0].y + centre.y};
    scratch_ = Bitmap(2 * reach_ + 4, 2 * reach_ + 4);
    Surface s(scratch_);
    s.SetBrush({kBlack, BrushStyle::Solid});
    s.SetPen({kBlack, 1, PenStyle::Solid, PenMode::Copy});
    draw_(s, placed);
    Slot& slot = slots_[size_t(index)];
    // Each learned shape's pixels follow all earlier shapes' in pixels_, so first and count mark
    // its run.
    slot.first = uint32_t(pixels_.size());
    for (int y = 0; y < scratch_.Height(); ++y) {
        for (int x = 0; x < scratch_.Width(); ++x) {
            if (scratch_.Pixel(x, y) == kBlack) pixels_.push_back({x - centre.x, y - centre.y});
        }
    }
    slot.count = uint32_t(pixels_.size() - slot.first);
    return slot;
}

// Stamps well inside the picture skip the test of each pixel.
void FigureStamps::Stamp(Bitmap& target, const Slot& slot, Point at, Colour colour) const {
    const Rect reach{at.x - reach_, at.y - reach_, at.x + reach_ + 1, at.y + reach_ + 1};
    const bool inside = Intersection(reach, target.Bounds()) == reach;
    for (uint32_t i = slot.first; i < slot.first + slot.count; ++i) {
        const int x = at.x + pixels_[i].x, y = at.y + pixels_[i].y;
        if (inside || target.Contains(x, y)) StorePixel(target.RawScanLine(y) + size_t(x) * 3, colour);
    }
    target.MarkDirty(reach);
}

void FigureStamps::Draw(Surface& s, const FigurePoints& points) {
    const int64_t index = SlotOf(points);
    if (index < 0) {
        draw_(s, points);
        return;
    }
    const Slot& known = slots_[size_t(index)];
    // A shape learned with no pixels keeps count 0 but a set first, so it is neither stamped nor
    // learned again.
    const Slot& slot = known.first == kUnknown ? Learn(index, points) : known;
    if (slot.count > 0) Stamp(s.Target(), slot, points[0], ColorToRGB(s.GetPen().color));
}

}  // namespace dotsmith
