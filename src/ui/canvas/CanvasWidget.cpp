#include "canvas/CanvasWidget.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/BitmapImage.h"
#include "common/CommandGuard.h"

namespace dotsmith::ui {

namespace {

ShiftState ShiftOf(const QMouseEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    const Qt::MouseButtons buttons = event->buttons();
    return {.shift = keys.testFlag(Qt::ShiftModifier),
            .ctrl = keys.testFlag(Qt::ControlModifier),
            .alt = keys.testFlag(Qt::AltModifier),
            .left = buttons.testFlag(Qt::LeftButton),
            .right = buttons.testFlag(Qt::RightButton),
            .middle = buttons.testFlag(Qt::MiddleButton)};
}

std::optional<MouseButton> ButtonOf(const QMouseEvent* event) {
    switch (event->button()) {
        case Qt::LeftButton: return MouseButton::Left;
        case Qt::RightButton: return MouseButton::Right;
        case Qt::MiddleButton: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

}  // namespace

CanvasWidget::CanvasWidget(TkryDrawImage& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas), pictureSize_(canvas.Width(), canvas.Height()) {
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(ZoomedSize());
}

QSize CanvasWidget::ZoomedSize() const {
    return QSize(int(std::ceil(canvas_.Width() * zoom_)), int(std::ceil(canvas_.Height() * zoom_)));
}

QSize CanvasWidget::sizeHint() const { return ZoomedSize(); }

void CanvasWidget::SetZoom(double zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    setFixedSize(ZoomedSize());
    update();
}

// The pixel under the pointer: positions can be fractional (scaled screens,
// tablets, zoom), and every point inside a pixel belongs to that pixel.
Point CanvasWidget::PicturePoint(QPointF at) const {
    return {int(std::floor(at.x() / zoom_)), int(std::floor(at.y() / zoom_))};
}

QPointF CanvasWidget::WidgetPoint(Point picturePoint) const {
    return {picturePoint.x * zoom_, picturePoint.y * zoom_};
}

// The widget pixels that show any part of a picture area.
QRect CanvasWidget::WidgetRect(const Rect& area) const {
    const int left = int(std::floor(area.left * zoom_));
    const int top = int(std::floor(area.top * zoom_));
    return QRect(QPoint(left, top), QPoint(int(std::ceil(area.right * zoom_)) - 1, int(std::ceil(area.bottom * zoom_)) - 1));
}

void CanvasWidget::RefreshFromPicture() {
    const Rect dirty = canvas_.Picture().TakeDirtyRect();
    changed_ = Union(changed_, dirty);
    // Compared in pixels of the picture: at a zoom below 1 pictures of
    // different sizes can take the same widget size.
    const QSize pictureSize(canvas_.Width(), canvas_.Height());
    if (pictureSize != pictureSize_) {
        pictureSize_ = pictureSize;
        changed_ = canvas_.Picture().Bounds();
        setFixedSize(ZoomedSize());
        update();
        if (onPictureResized) onPictureResized();
    } else if (!dirty.IsEmpty()) {
        update(WidgetRect(dirty));
    }
}

Rect CanvasWidget::TakeChangedArea() {
    RefreshFromPicture();
    return std::exchange(changed_, Rect{});
}

void CanvasWidget::WarpPointer(Point picturePoint) {
    QCursor::setPos(mapToGlobal(WidgetPoint(picturePoint).toPoint()));
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect() & QRect(QPoint(0, 0), ZoomedSize());
    if (area.isEmpty()) return;
    // The picture pixels the area shows, drawn whole so that edges stay put.
    const Point first = PicturePoint(area.topLeft());
    const Point last = PicturePoint(area.bottomRight());
    const Rect pixels = Intersection({first.x, first.y, last.x + 1, last.y + 1}, canvas_.Picture().Bounds());
    if (pixels.IsEmpty()) return;
    const QRectF target(WidgetPoint({pixels.left, pixels.top}), WidgetPoint({pixels.right, pixels.bottom}));
    painter.drawImage(target, ImageView(canvas_.Picture()), ToQRect(pixels));
    if (zoom_ >= kGridZoom) PaintGrid(painter, area);
}

void CanvasWidget::PaintGrid(QPainter& painter, const QRect& area) const {
    painter.setPen(QColor(128, 128, 128, 110));
    const Point first = PicturePoint(area.topLeft());
    const Point last = PicturePoint(area.bottomRight());
    for (int x = first.x; x <= last.x + 1; ++x) {
        const int at = int(x * zoom_);
        painter.drawLine(at, area.top(), at, area.bottom());
    }
    for (int y = first.y; y <= last.y + 1; ++y) {
        const int at = int(y * zoom_);
        painter.drawLine(area.left(), at, area.right(), at);
    }
}

void CanvasWidget::Forward(const std::function<void()>& handler) {
    RunGuarded(this, handler);
    RefreshFromPicture();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event);
    if (!button) return;
    const Point p = PicturePoint(event->position());
    Forward([&] { canvas_.MouseDown(*button, ShiftOf(event), p.x, p.y); });
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    const Point p = PicturePoint(event->position());
    Forward([&] { canvas_.MouseMove(ShiftOf(event), p.x, p.y); });
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event);
    if (!button) return;
    const Point p = PicturePoint(event->position());
    Forward([&] { canvas_.MouseUp(*button, ShiftOf(event), p.x, p.y); });
    if (onReleased) onReleased();
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier) || !onZoomWheel) {
        event->ignore();
        return;
    }
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) onZoomWheel(steps, event->position());
    event->accept();
}

}  // namespace dotsmith::ui
