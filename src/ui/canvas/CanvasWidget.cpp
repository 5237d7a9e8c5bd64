#include "canvas/CanvasWidget.h"

#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/BitmapImage.h"
#include "common/CommandGuard.h"
#include "surface/Sampling.h"

namespace dotsmith::ui {

namespace {

ShiftState ShiftOf(const QSinglePointEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    const Qt::MouseButtons buttons = event->buttons();
    return {.shift = keys.testFlag(Qt::ShiftModifier),
            .ctrl = keys.testFlag(Qt::ControlModifier),
            .alt = keys.testFlag(Qt::AltModifier),
            .left = buttons.testFlag(Qt::LeftButton),
            .right = buttons.testFlag(Qt::RightButton),
            .middle = buttons.testFlag(Qt::MiddleButton)};
}

std::optional<MouseButton> ButtonOf(const QSinglePointEvent* event) {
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

// The picture pixel shown under the pointer. On a scaled screen the pointer
// stands on a device pixel, given to the window in fractions of a unit; the
// picture pixel is the one shown on that device pixel. Positions can also be
// fractional from tablets.
Point CanvasWidget::PicturePoint(QPointF at) const {
    const double ratio = devicePixelRatioF();
    // A tolerance, so that a device position divided by the ratio and
    // multiplied back lands on the same device pixel.
    const auto onScreen = [&](double logical) { return PictureIndex(int(std::floor(logical * ratio + 1e-6))); };
    return {onScreen(at.x()), onScreen(at.y())};
}

// The picture pixel under the device pixel's top-left corner: the painter
// puts the same one there at every scale.
int CanvasWidget::PictureIndex(int devicePixel) const {
    return int(std::floor(devicePixel / (devicePixelRatioF() * zoom_) + 1e-9));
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
    // The whole picture's place, clipped to the area: every repaint samples
    // the same picture pixel for a device pixel, whatever the area, so edges
    // stay put and the pointer's mapping agrees with what is shown.
    // At a whole scale the painter's own magnification shows the same picture
    // pixels that PictureIndex names, and faster.
    const double scale = devicePixelRatioF() * zoom_;
    if (scale == std::floor(scale)) {
        const QRectF target(QPointF(0, 0), WidgetPoint({canvas_.Width(), canvas_.Height()}));
        painter.drawImage(target, ImageView(canvas_.Picture()));
    } else {
        PaintDevicePixels(painter, area);
    }
    if (zoom_ >= kGridZoom) PaintGrid(painter, area);
    for (auto& [overlay, painted] : overlays_) {
        painted = overlay->Bounds(*this);
        if (painted.intersects(event->rect())) overlay->Paint(painter, *this);
    }
}

void CanvasWidget::AddOverlay(const CanvasOverlay& overlay) {
    overlays_.emplace_back(&overlay, overlay.Bounds(*this));
    update(overlays_.back().second);
}

void CanvasWidget::RemoveOverlay(const CanvasOverlay& overlay) {
    const auto found = std::find_if(overlays_.begin(), overlays_.end(), [&](const auto& o) { return o.first == &overlay; });
    if (found == overlays_.end()) return;
    update(found->second);
    overlays_.erase(found);
}

void CanvasWidget::OverlayChanged(const CanvasOverlay& overlay) {
    for (auto& [shown, painted] : overlays_) {
        if (shown != &overlay) continue;
        update(painted);
        painted = overlay.Bounds(*this);
        update(painted);
    }
}

// A scale that is not whole (a screen at 150 %, a zoom of 50 %): each device
// pixel of the area gets the picture pixel PictureIndex names for it, and the
// result is put on the device pixels unscaled.
void CanvasWidget::PaintDevicePixels(QPainter& painter, const QRect& area) {
    const double ratio = devicePixelRatioF();
    const QPoint first(int(std::floor(area.left() * ratio)), int(std::floor(area.top() * ratio)));
    const QPoint end(int(std::ceil((area.right() + 1) * ratio)), int(std::ceil((area.bottom() + 1) * ratio)));
    const auto indices = [this](int from, int to, int extent) {
        std::vector<int> picked;
        for (int devicePixel = from; devicePixel < to; ++devicePixel) {
            picked.push_back(std::clamp(PictureIndex(devicePixel), 0, extent - 1));
        }
        return picked;
    };
    const std::vector<int> columns = indices(first.x(), end.x(), canvas_.Width());
    const std::vector<int> rows = indices(first.y(), end.y(), canvas_.Height());
    QImage block(int(columns.size()), int(rows.size()), QImage::Format_BGR888);
    SamplePixels(canvas_.Picture(), columns, rows, block.bits(), size_t(block.bytesPerLine()));
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(first, block);
    painter.restore();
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

Point CanvasPointer::Pixel() const { return {int(std::floor(pictureX)), int(std::floor(pictureY))}; }

void CanvasWidget::SetPointerTool(CanvasPointerTool* tool) {
    pointerTool_ = tool;
    if (!tool) unsetCursor();
}

CanvasPointer CanvasWidget::PointerAt(QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const {
    return {at, at.x() / zoom_, at.y() / zoom_, button, modifiers};
}

bool CanvasWidget::ToPointerTool(const QSinglePointEvent* event, void (CanvasPointerTool::*handler)(const CanvasPointer&)) {
    if (!pointerTool_) return false;
    const CanvasPointer pointer = PointerAt(event->position(), event->button(), event->modifiers());
    CanvasPointerTool* tool = pointerTool_;
    RunGuarded(this, [tool, handler, &pointer] { (tool->*handler)(pointer); });
    if (pointerTool_) setCursor(pointerTool_->Cursor(pointer));
    RefreshFromPicture();
    return true;
}

bool CanvasWidget::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && pointerTool_ && pointerTool_->TakesKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
    if (!pointerTool_ || !pointerTool_->TakesKey(*event)) return QWidget::keyPressEvent(event);
    CanvasPointerTool* tool = pointerTool_;
    RunGuarded(this, [tool, event] { tool->Key(*event); });
    RefreshFromPicture();
}

void CanvasWidget::inputMethodEvent(QInputMethodEvent* event) {
    if (!pointerTool_ || !pointerTool_->EditsText()) return QWidget::inputMethodEvent(event);
    CanvasPointerTool* tool = pointerTool_;
    RunGuarded(this, [tool, event] { tool->InputMethod(*event); });
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!ToPointerTool(event, &CanvasPointerTool::DoubleClick)) QWidget::mouseDoubleClickEvent(event);
}

void CanvasWidget::PointerPressed(const QSinglePointEvent* event) {
    if (ToPointerTool(event, &CanvasPointerTool::Press)) return;
    const auto button = ButtonOf(event);
    if (!button) return;
    const Point p = PicturePoint(event->position());
    Forward([&] { canvas_.MouseDown(*button, ShiftOf(event), p.x, p.y); });
}

void CanvasWidget::PointerMoved(const QSinglePointEvent* event) {
    const Point p = PicturePoint(event->position());
    if (pointerTool_) canvas_.Host().PointerMoved(ShiftOf(event), p.x, p.y);
    if (ToPointerTool(event, &CanvasPointerTool::Move)) return;
    Forward([&] { canvas_.MouseMove(ShiftOf(event), p.x, p.y); });
}

void CanvasWidget::PointerReleased(const QSinglePointEvent* event) {
    if (ToPointerTool(event, &CanvasPointerTool::Release)) return;
    const auto button = ButtonOf(event);
    if (!button) return;
    const Point p = PicturePoint(event->position());
    Forward([&] { canvas_.MouseUp(*button, ShiftOf(event), p.x, p.y); });
    if (onReleased) onReleased();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    canvas_.Pressure.reset();
    PointerPressed(event);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    canvas_.Pressure.reset();
    PointerMoved(event);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    canvas_.Pressure.reset();
    PointerReleased(event);
}

// A pen drives the tools as a mouse does, with its pressure; taken here, so
// the toolkit makes no mouse event of it.
void CanvasWidget::tabletEvent(QTabletEvent* event) {
    canvas_.Pressure = std::clamp(double(event->pressure()), 0.0, 1.0);
    switch (event->type()) {
        case QEvent::TabletPress: PointerPressed(event); break;
        case QEvent::TabletMove: PointerMoved(event); break;
        case QEvent::TabletRelease: PointerReleased(event); break;
        default: break;
    }
    event->accept();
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
