/*
 * Shows a frozen shot of the screen over the whole screen and lets the user drag a rectangle on
 * it. A left press starts the drag and moves stretch it. A release accepts the dialog when the
 * rectangle holds at least one pixel, and a right click rejects it. PickArea runs the dialog
 * modally and reads Chosen afterwards.
 */
#include "common/AreaPicker.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace dotsmith::ui {

namespace {
const QColor kShade(0, 0, 0, 90);
const QColor kOutline(255, 255, 255);
}  // namespace

// Laid over everything, the window manager kept out so that no frame or
// placement moves the still off the screen it shows.
AreaPicker::AreaPicker(const QImage& still, const QRect& screenArea)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
      still_(still) {
    setObjectName("AreaPicker");
    setModal(true);
    setCursor(Qt::CrossCursor);
    setGeometry(screenArea);
}

QRect AreaPicker::Chosen() const {
    const QPoint topLeft(std::min(from_.x(), to_.x()), std::min(from_.y(), to_.y()));
    const QPoint bottomRight(std::max(from_.x(), to_.x()), std::max(from_.y(), to_.y()));
    // Subtracting (1, 1) leaves out the pixel the drag ended on: a drag from (10, 20) to (13, 22)
    // gives 3 by 2 pixels at (10, 20), and a drag that never moved gives an empty, zero-size rect.
    return QRect(topLeft, bottomRight - QPoint(1, 1)).intersected(still_.rect());
}

void AreaPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), still_);
    if (!dragging_ && from_ == to_) return;
    const QRect chosen = Chosen();
    // Shade all but the area, so that what is kept stands out.
    QRegion shaded(rect());
    painter.setClipRegion(shaded.subtracted(QRegion(chosen)));
    painter.fillRect(rect(), kShade);
    painter.setClipping(false);
    painter.setPen(kOutline);
    // Growing the rect by one up and to the left puts the 1-pixel outline just outside the chosen
    // pixels, not over them.
    painter.drawRect(chosen.adjusted(-1, -1, 0, 0));
}

void AreaPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        reject();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    from_ = to_ = event->position().toPoint();
    dragging_ = true;
    update();
}

void AreaPicker::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    to_ = event->position().toPoint();
    update();
}

void AreaPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    to_ = event->position().toPoint();
    dragging_ = false;
    // An empty area keeps the dialog open and clears the drawing, so the user can drag again.
    if (Chosen().isEmpty()) {
        from_ = to_;
        update();
        return;
    }
    accept();
}

std::optional<QRect> PickArea(const QImage& still, const QRect& screenArea) {
    AreaPicker picker(still, screenArea);
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    return picker.Chosen();
}

}  // namespace dotsmith::ui
