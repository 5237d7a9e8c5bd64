/*
 * Zooms the painting view through a fixed ladder of levels, keeping the scroll position so that a
 * chosen viewport point stays over the same picture point. The menu entries and the view's
 * Ctrl+wheel callback all end in SetZoom. SetZoom sets the view's zoom, resizes the frame and the
 * scrolled widget, moves both scroll bars and updates the status-bar label. Fit picks the largest
 * ladder level at which the whole picture fits the viewport.
 */
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <array>
#include <cmath>

#include "app/commands/ViewCommands.h"

#include "app/MainForm.h"
#include "canvas/CanvasWidget.h"

namespace dotsmith::ui {

namespace {

// Must stay in ascending order, because NextZoom searches it with lower_bound.
constexpr std::array kZoomLevels = {0.125, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0, 24.0, 32.0};

double NextZoom(double zoom, int steps) {
    // The index is that of the first level at or above zoom; the small tolerance lets a level that
    // drifted by rounding count as itself. From 2.0 the index is 4, so one step in gives 3.0. From
    // 1.5, which lies between levels, the index is that of 2.0, so in gives 3.0 and out gives 1.0.
    // The clamp keeps 32 at 32 and 1/8 at 1/8.
    auto index = int(std::lower_bound(kZoomLevels.begin(), kZoomLevels.end(), zoom - 1e-9) - kZoomLevels.begin());
    index = std::clamp(index + steps, 0, int(kZoomLevels.size()) - 1);
    return kZoomLevels[size_t(index)];
}

// Rounds to a tenth of a percent: 0.125 gives "12.5%" and 2.0 gives "200%".
QString ZoomText(double zoom) { return QString("%1%").arg(std::round(zoom * 1000) / 10); }

}  // namespace

ViewCommands::ViewCommands(TMainForm& window) : CommandFamily(&window), window_(window) {
    zoomLabel_ = new QLabel("100%");
    zoomLabel_->setObjectName("ZoomLevel");
    window.statusBar()->addPermanentWidget(zoomLabel_);
    window.PaintingView().onZoomWheel = [this](int steps, QPointF at) { ZoomByWheel(steps, at); };
}

std::vector<MenuCommand> ViewCommands::MenuCommands() {
    return {
        {MenuName::View, 60, "-"},
        // "+" typed with or without Shift.
        {MenuName::View, 70, "Zoom &In", "ViewZoomIn", [this] { ViewZoomInClick(); }, {},
         {QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}},
        {MenuName::View, 80, "Zoom &Out", "ViewZoomOut", [this] { ViewZoomOutClick(); }, {}, {QKeySequence::ZoomOut}},
        {MenuName::View, 90, "&Actual Size", "ViewActualSize", [this] { ViewActualSizeClick(); }, {},
         {QKeySequence("Ctrl+0")}},
        {MenuName::View, 100, "&Fit", "ViewFit", [this] { ViewFitClick(); }},
    };
}

// The picture point under anchor (a point of the scroll box's viewport)
// stays under it.
void ViewCommands::SetZoom(double zoom, QPoint anchor) {
    CanvasWidget& view = window_.PaintingView();
    QScrollArea& workArea = window_.WorkArea();
    QScrollBar* h = workArea.horizontalScrollBar();
    QScrollBar* v = workArea.verticalScrollBar();
    // Mapped before the zoom changes, while the view still has its old geometry.
    const QPoint inView = view.mapFrom(workArea.viewport(), anchor);
    const double before = view.Zoom();
    view.SetZoom(zoom);
    // Both sizes must grow before the scroll bars are set; otherwise the new values would be
    // clamped to the old ranges.
    view.parentWidget()->adjustSize();  // the frame around it
    workArea.widget()->adjustSize();
    // Uses the zoom the view actually took, not the one requested. With the anchor at view x 100
    // and zoom going from 1 to 2, that point moves to x 200, so the bar advances by 100.
    const double ratio = view.Zoom() / before;
    h->setValue(int(std::lround(h->value() + inView.x() * (ratio - 1))));
    v->setValue(int(std::lround(v->value() + inView.y() * (ratio - 1))));
    zoomLabel_->setText(ZoomText(view.Zoom()));
}

// An empty anchor is the viewport's top-left corner, so these commands keep the top-left picture
// point in place.
void ViewCommands::ViewZoomInClick() { SetZoom(NextZoom(window_.PaintingView().Zoom(), 1), {}); }
void ViewCommands::ViewZoomOutClick() { SetZoom(NextZoom(window_.PaintingView().Zoom(), -1), {}); }
void ViewCommands::ViewActualSizeClick() { SetZoom(1, {}); }

void ViewCommands::ViewFitClick() {
    const QSize room = window_.WorkArea().viewport()->size() - QSize(12, 12);  // the frame and margins
    double zoom = kZoomLevels.front();
    // Each fitting level overwrites the last one, so the largest fit wins; if none fits, 1/8
    // remains. For an 800x600 picture and a room of 588x488, 0.5 fits (400x300) but 1.0 does not.
    for (double level : kZoomLevels) {
        const TkryDrawImage& painting = window_.Painting();
        if (painting.Width() * level <= room.width() && painting.Height() * level <= room.height()) zoom = level;
    }
    SetZoom(zoom, {});
}

void ViewCommands::ZoomByWheel(int steps, QPointF at) {
    CanvasWidget& view = window_.PaintingView();
    // The wheel position comes in view coordinates, while SetZoom wants viewport coordinates.
    const QPoint anchor = view.mapTo(window_.WorkArea().viewport(), at.toPoint());
    SetZoom(NextZoom(view.Zoom(), steps), anchor);
}

}  // namespace dotsmith::ui
