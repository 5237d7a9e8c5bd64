/*
 * Handles zooming the painting view: stepping through a fixed list of levels, fitting the picture
 * to the window, and keeping a chosen point still while the scale changes. Every zoom command goes
 * through SetZoom, which resizes the view's containers before moving the scroll bars and then
 * updates the zoom label.
 */
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <array>
#include <cmath>

#include "app/MainForm.h"
#include "canvas/CanvasWidget.h"

namespace dotsmith::ui {

namespace {

constexpr std::array kZoomLevels = {0.125, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0, 24.0, 32.0};

double NextZoom(double zoom, int steps) {
    // The small margin lets a zoom that is a level up to rounding find that level; one between
    // levels finds the next higher. 2.0 is index 4, so one step in gives 3.0; 1.5 also finds 2.0,
    // so one step out gives 1.0.
    auto index = int(std::lower_bound(kZoomLevels.begin(), kZoomLevels.end(), zoom - 1e-9) - kZoomLevels.begin());
    // At the ends the zoom stays put: zooming in at 32 leaves 32.
    index = std::clamp(index + steps, 0, int(kZoomLevels.size()) - 1);
    return kZoomLevels[size_t(index)];
}

// Rounds to one decimal: 0.125 gives 125 / 10, shown as "12.5%".
QString ZoomText(double zoom) { return QString("%1%").arg(std::round(zoom * 1000) / 10); }

}  // namespace

// The picture point under anchor (a point of the scroll box's viewport)
// stays under it.
void TMainForm::SetZoom(double zoom, QPoint anchor) {
    QScrollBar* h = scrollBox_->horizontalScrollBar();
    QScrollBar* v = scrollBox_->verticalScrollBar();
    const QPoint inView = paintingView_->mapFrom(scrollBox_->viewport(), anchor);
    const double before = paintingView_->Zoom();
    paintingView_->SetZoom(zoom);
    // The containers must take their new size first; otherwise the scroll bars keep the old range
    // and clamp the values set below.
    bBox_->adjustSize();
    scrollBox_->widget()->adjustSize();
    const double ratio = paintingView_->Zoom() / before;
    // With the scroll bar at 50 and the anchor 100 into the viewport, inView is 150; doubling the
    // zoom sets 50 + 150 = 200, and the point, now at 300, is again 100 into the viewport.
    h->setValue(int(std::lround(h->value() + inView.x() * (ratio - 1))));
    v->setValue(int(std::lround(v->value() + inView.y() * (ratio - 1))));
    zoomLabel_->setText(ZoomText(paintingView_->Zoom()));
}

// An empty anchor keeps the viewport's top-left corner still.
void TMainForm::ViewZoomInClick() { SetZoom(NextZoom(paintingView_->Zoom(), 1), {}); }
void TMainForm::ViewZoomOutClick() { SetZoom(NextZoom(paintingView_->Zoom(), -1), {}); }
void TMainForm::ViewActualSizeClick() { SetZoom(1, {}); }

void TMainForm::ViewFitClick() {
    const QSize room = scrollBox_->viewport()->size() - QSize(12, 12);  // the frame and margins
    double zoom = kZoomLevels.front();
    // The levels ascend, so the last one that fits is the largest; when none fits the smallest
    // stays. 1000×800 in 500×500 room takes 0.5.
    for (double level : kZoomLevels) {
        if (painting_.Width() * level <= room.width() && painting_.Height() * level <= room.height()) zoom = level;
    }
    SetZoom(zoom, {});
}

void TMainForm::ZoomByWheel(int steps, QPointF at) {
    // The wheel position comes in view coordinates and SetZoom wants it in the viewport's.
    const QPoint anchor = paintingView_->mapTo(scrollBox_->viewport(), at.toPoint());
    SetZoom(NextZoom(paintingView_->Zoom(), steps), anchor);
}

}  // namespace dotsmith::ui
