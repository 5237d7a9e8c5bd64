/*
 * Draws the selection's outline, and any shape being dragged, as a canvas overlay with dashes that
 * march. A timer advances phase_ every kMarchMs and repaints only narrow strips along the outline,
 * plus the bounds when a shape is being dragged. The constructor registers the object with the
 * view and the destructor unregisters it. ShowSelection rebuilds the edges and marks the cached
 * strips stale; the timer runs while there is something to show.
 */
#include "selection/MarchingOutline.h"

#include <QPainter>
#include <QPen>

#include "canvas/CanvasWidget.h"

namespace dotsmith::ui {

namespace {

// Dash and gap are 4 pixels each, so the phase cycles through 0..7.
constexpr int kDash = 4;

QPen DashPen(const QColor& colour, int phase) {
    QPen pen(colour, 1, Qt::CustomDashLine);
    pen.setDashPattern({kDash, kDash});
    pen.setDashOffset(phase);
    // A cosmetic pen stays one pixel wide whatever the painter's transform.
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

MarchingOutline::MarchingOutline(CanvasWidget& view, QObject* parent) : QObject(parent), view_(view) {
    timer_.setInterval(kMarchMs);
    connect(&timer_, &QTimer::timeout, this, &MarchingOutline::March);
    view_.AddOverlay(*this);
}

MarchingOutline::~MarchingOutline() { view_.RemoveOverlay(*this); }

void MarchingOutline::ShowSelection(const SelectionMask& mask) {
    edges_ = SelectionOutline(mask);
    edgeBounds_ = mask.Bounds();
    // Zoom 0 marks the cached strips as stale, so Strips() rebuilds them.
    stripsZoom_ = 0;
    view_.OverlayChanged(*this);
    // Only here does the timer stop, and only when neither an outline nor a dragged shape is left.
    if (edges_.empty() && dragged_.isEmpty()) {
        timer_.stop();
    } else if (!timer_.isActive()) {
        timer_.start();
    }
}

void MarchingOutline::ShowDraggedShape(const QPainterPath& shape) {
    dragged_ = shape;
    view_.OverlayChanged(*this);
    if (!dragged_.isEmpty() && !timer_.isActive()) timer_.start();
}

void MarchingOutline::March() {
    // Phase 7 wraps back to 0.
    phase_ = (phase_ + 1) % (2 * kDash);
    if (!dragged_.isEmpty()) view_.update(Bounds(view_));
    view_.update(Strips());
}

QRegion MarchingOutline::Strips() const {
    const double zoom = view_.Zoom();
    // The strips are cached per zoom and rebuilt only when the zoom changes or the selection is
    // replaced.
    if (stripsZoom_ == zoom) return strips_;
    strips_ = QRegion();
    std::vector<QRect> rects;
    rects.reserve(edges_.size());
    for (const OutlineEdge& e : edges_) {
        // Each edge becomes a rectangle widened by one pixel on every side, so a tick repaints
        // thin bands instead of the whole selection box.
        rects.push_back(QRect(QPoint(int(e.x0 * zoom) - 1, int(e.y0 * zoom) - 1), QPoint(int(e.x1 * zoom) + 1, int(e.y1 * zoom) + 1)));
    }
    strips_.setRects(rects.data(), int(rects.size()));
    stripsZoom_ = zoom;
    return strips_;
}

QRect MarchingOutline::Bounds(const CanvasWidget& view) const {
    const double zoom = view.Zoom();
    QRectF area;
    if (!edgeBounds_.IsEmpty()) {
        // Edge bounds are in picture pixels and are scaled to widget pixels.
        area = QRectF(edgeBounds_.left * zoom, edgeBounds_.top * zoom, edgeBounds_.Width() * zoom, edgeBounds_.Height() * zoom);
    }
    if (!dragged_.isEmpty()) {
        const QRectF shape = dragged_.boundingRect();
        area |= QRectF(shape.left() * zoom, shape.top() * zoom, shape.width() * zoom, shape.height() * zoom);
    }
    return area.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void MarchingOutline::Paint(QPainter& painter, const CanvasWidget& view) const {
    const double zoom = view.Zoom();
    painter.save();
    std::vector<QLineF> lines;
    lines.reserve(edges_.size());
    for (const OutlineEdge& e : edges_) lines.emplace_back(e.x0 * zoom, e.y0 * zoom, e.x1 * zoom, e.y1 * zoom);
    // White under black dashes: seen on any picture, and moving as the phase turns.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLines(lines.data(), int(lines.size()));
    painter.setPen(DashPen(Qt::black, phase_));
    // The same lines are drawn twice: solid white, then the dashes at the current phase.
    painter.drawLines(lines.data(), int(lines.size()));
    if (!dragged_.isEmpty()) {
        // The dragged path is held in picture coordinates and is scaled for drawing.
        const QPainterPath shown = QTransform::fromScale(zoom, zoom).map(dragged_);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawPath(shown);
        painter.setPen(DashPen(Qt::black, phase_));
        painter.drawPath(shown);
    }
    painter.restore();
}

}  // namespace dotsmith::ui
