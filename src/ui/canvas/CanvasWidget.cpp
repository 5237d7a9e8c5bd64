#include "canvas/CanvasWidget.h"

#include <QCursor>
#include <cmath>
#include <QMouseEvent>
#include <QPainter>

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

// The pixel under the pointer: positions can be fractional (scaled screens,
// tablets), and every point inside a pixel belongs to that pixel.
Point PointOf(const QMouseEvent* event) {
    const QPointF p = event->position();
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

}  // namespace

CanvasWidget::CanvasWidget(TkryDrawImage& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas) {
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(canvas_.Width(), canvas_.Height());
}

QSize CanvasWidget::sizeHint() const { return QSize(canvas_.Width(), canvas_.Height()); }

void CanvasWidget::RefreshFromPicture() {
    const QSize pictureSize(canvas_.Width(), canvas_.Height());
    const Rect dirty = canvas_.Picture().TakeDirtyRect();
    if (size() != pictureSize) {
        setFixedSize(pictureSize);
        update();
    } else if (!dirty.IsEmpty()) {
        update(ToQRect(dirty));
    }
}

void CanvasWidget::WarpPointer(Point picturePoint) {
    QCursor::setPos(mapToGlobal(QPoint(picturePoint.x, picturePoint.y)));
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Pixels stay sharp on a scaled screen: no smoothing when the image is magnified.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect() & QRect(0, 0, canvas_.Width(), canvas_.Height());
    painter.drawImage(area, ImageView(canvas_.Picture()), area);
}

void CanvasWidget::Forward(const std::function<void()>& handler) {
    RunGuarded(this, handler);
    RefreshFromPicture();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event);
    if (!button) return;
    const Point p = PointOf(event);
    Forward([&] { canvas_.MouseDown(*button, ShiftOf(event), p.x, p.y); });
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    const Point p = PointOf(event);
    Forward([&] { canvas_.MouseMove(ShiftOf(event), p.x, p.y); });
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event);
    if (!button) return;
    const Point p = PointOf(event);
    Forward([&] { canvas_.MouseUp(*button, ShiftOf(event), p.x, p.y); });
}

}  // namespace dotsmith::ui
