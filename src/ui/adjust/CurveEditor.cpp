/*
 * Lets the user shape a tone curve with the pointer, on a 256×256 value grid inset 4 pixels from
 * each edge. Points stay sorted by input: Insert keeps the order with a binary search, and
 * MoveDragged clamps a point between its neighbours. A press takes the nearest point within reach
 * or inserts a new one, moving the pointer drags it, and dragging far outside the widget parks the
 * point in removed_ until the pointer returns; releasing ends either state. Every pointer change
 * repaints and calls onPointsChanged, but SetPoints only repaints.
 */
#include "adjust/CurveEditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace dotsmith::ui {

namespace {

constexpr int kInset = 4;
constexpr int kSide = 256;
// Measured in widget pixels between the pointer and a point's drawn centre.
constexpr double kGrip = 7;       // how near a press must come to take a point
constexpr double kDragOut = 16;   // how far out of the box a drag removes its point
// Dragging out removes a point only while more than this many remain.
constexpr size_t kFewestPoints = 2;

}  // namespace

CurveEditor::CurveEditor(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSide + 2 * kInset, kSide + 2 * kInset);
    setCursor(Qt::CrossCursor);
}

void CurveEditor::SetPoints(std::vector<CurvePoint> points) {
    points_ = std::move(points);
    dragged_.reset();
    removed_.reset();
    update();
}

QPointF CurveEditor::WidgetPoint(CurvePoint point) const {
    // Value v sits at the centre of pixel kInset + v, with the output axis flipped: input 0 lies
    // at x 4.5 and output 255 at y 4.5, the top.
    return {kInset + point.x + 0.5, kInset + (255 - point.y) + 0.5};
}

CurvePoint CurveEditor::ValueAt(QPointF at) const {
    const auto value = [](double v) { return std::clamp(int(std::floor(v)), 0, 255); };
    // The inverse of WidgetPoint, with flooring and clamping, so any position, even outside the
    // grid, maps into 0..255. For example, x 4.9 gives input 0 and y 4.5 gives output 255.
    return {value(at.x() - kInset), 255 - value(at.y() - kInset)};
}

std::optional<size_t> CurveEditor::PointNear(QPointF at) const {
    std::optional<size_t> nearest;
    double best = kGrip;
    for (size_t i = 0; i < points_.size(); ++i) {
        const QPointF d = WidgetPoint(points_[i]) - at;
        const double distance = std::hypot(d.x(), d.y());
        // Using <= with a limit that shrinks picks the closest point; on a tie the later point
        // wins.
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// A new point takes the place of one at the same input.
size_t CurveEditor::Insert(CurvePoint point) {
    const auto at = std::lower_bound(points_.begin(), points_.end(), point,
                                     [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    // Replacing the point instead of inserting keeps every input unique.
    if (at != points_.end() && at->x == point.x) {
        *at = point;
        return size_t(at - points_.begin());
    }
    return size_t(points_.insert(at, point) - points_.begin());
}

bool CurveEditor::FarOutside(QPointF at) const {
    const QRectF box = QRectF(rect()).adjusted(-kDragOut, -kDragOut, kDragOut, kDragOut);
    return !box.contains(at);
}

void CurveEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragged_ = PointNear(event->position());
    // A press on empty space adds a point there and starts dragging it at once.
    if (!dragged_) dragged_ = Insert(ValueAt(event->position()));
    Changed();
}

// The point keeps between its neighbours, so the inputs stay in order.
void CurveEditor::MoveDragged(QPointF at) {
    CurvePoint moved = ValueAt(at);
    const size_t i = *dragged_;
    // Neighbours at inputs 100 and 102 force the input to 101; the output is not limited.
    if (i > 0) moved.x = std::max(moved.x, points_[i - 1].x + 1);
    if (i + 1 < points_.size()) moved.x = std::min(moved.x, points_[i + 1].x - 1);
    points_[i] = moved;
}

void CurveEditor::mouseMoveEvent(QMouseEvent* event) {
    if (!dragged_ && !removed_) return;
    const QPointF at = event->position();
    if (FarOutside(at)) {
        // Once only two points are left, a drag far outside neither removes the point nor moves
        // it.
        if (dragged_ && points_.size() > kFewestPoints) {
            removed_ = points_[*dragged_];
            points_.erase(points_.begin() + std::ptrdiff_t(*dragged_));
            dragged_.reset();
            Changed();
        }
        return;
    }
    if (removed_) {
        // Coming back in reinserts the point at its old value, replacing any point at the same
        // input, and the drag continues from there.
        dragged_ = Insert(*removed_);
        removed_.reset();
    }
    MoveDragged(at);
    Changed();
}

void CurveEditor::mouseReleaseEvent(QMouseEvent*) {
    // A point that is out of the box at release stays removed.
    dragged_.reset();
    removed_.reset();
}

void CurveEditor::Changed() {
    update();
    if (onPointsChanged) onPointsChanged();
}

void CurveEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(QColor(200, 200, 200));
    for (int q = 0; q <= 4; ++q) {
        const double at = kInset + q * kSide / 4.0;
        painter.drawLine(QPointF(at, kInset), QPointF(at, kInset + kSide));
        painter.drawLine(QPointF(kInset, at), QPointF(kInset + kSide, at));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The curve comes from the engine's table of the points and is drawn as one line segment per
    // input from 0 to 255.
    const ByteTable curve = CurveTable(points_);
    QPainterPath path(WidgetPoint({0, curve[0]}));
    for (int x = 1; x < 256; ++x) path.lineTo(WidgetPoint({x, curve[size_t(x)]}));
    painter.setPen(QPen(palette().text().color(), 1.5));
    painter.drawPath(path);
    painter.setBrush(palette().base());
    for (const CurvePoint& p : points_) painter.drawEllipse(WidgetPoint(p), 4, 4);
}

}  // namespace dotsmith::ui
