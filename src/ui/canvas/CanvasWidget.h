#pragma once
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "canvas/CanvasOverlay.h"
#include "canvas/CanvasPointerTool.h"
#include "canvas/DrawImage.h"

class QSinglePointEvent;

namespace dotsmith::ui {

// Shows the painting at a zoom level and hands presses, moves (also outside,
// while a button is held) and releases to the canvas's pointer handlers in
// picture pixels. Only what the engine marked dirty is repainted.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 1.0 / 8;
    static constexpr double kMaxZoom = 32;
    // From this zoom up a grid shows the pixels' edges.
    static constexpr double kGridZoom = 8;

    CanvasWidget(TkryDrawImage& canvas, QWidget* parent = nullptr);

    TkryDrawImage& Canvas() { return canvas_; }
    // Follows the picture's size and repaints what changed since the last call.
    void RefreshFromPicture();
    // The union of what changed since the last call: where the undo history
    // has to look.
    Rect TakeChangedArea();
    // Moves the system pointer over a point of the picture.
    void WarpPointer(Point picturePoint);

    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);
    // The picture pixel under a widget position, and a pixel's top-left corner.
    Point PicturePoint(QPointF at) const;
    // The picture pixel (column or row) shown on a device pixel of the widget.
    int PictureIndex(int devicePixel) const;
    QPointF WidgetPoint(Point picturePoint) const;

    QSize sizeHint() const override;

    // Overlays paint above the picture, the last added on top; the widget
    // does not own them. After an overlay moved or changed, OverlayChanged
    // repaints where it was and where it is now.
    void AddOverlay(const CanvasOverlay& overlay);
    void RemoveOverlay(const CanvasOverlay& overlay);
    void OverlayChanged(const CanvasOverlay& overlay);

    // A tool of the window that takes the pointer from the painting's tools;
    // nullptr hands it back. The widget does not own it.
    void SetPointerTool(CanvasPointerTool* tool);
    CanvasPointerTool* PointerTool() const { return pointerTool_; }
    CanvasPointer PointerAt(QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const;

    // After every release, once the canvas has handled it.
    std::function<void()> onReleased;
    // After the widget has followed a picture of another size.
    std::function<void()> onPictureResized;
    // Ctrl+wheel: the wheel's steps (positive: in) at a widget position.
    std::function<void(int steps, QPointF at)> onZoomWheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Forward(const std::function<void()>& handler);
    // A pointer event for the pointer tool, when one is set.
    bool ToPointerTool(const QSinglePointEvent* event, void (CanvasPointerTool::*handler)(const CanvasPointer&));
    // A mouse's or a tablet pen's event, as the canvas takes it.
    void PointerPressed(const QSinglePointEvent* event);
    void PointerMoved(const QSinglePointEvent* event);
    void PointerReleased(const QSinglePointEvent* event);
    QSize ZoomedSize() const;
    QRect WidgetRect(const Rect& pictureArea) const;
    void PaintGrid(QPainter& painter, const QRect& area) const;
    void PaintDevicePixels(QPainter& painter, const QRect& area);

    TkryDrawImage& canvas_;
    std::vector<std::pair<const CanvasOverlay*, QRect>> overlays_;  // with the area each painted last
    double zoom_ = 1;
    QSize pictureSize_;
    Rect changed_{};
    CanvasPointerTool* pointerTool_ = nullptr;
};

}  // namespace dotsmith::ui
