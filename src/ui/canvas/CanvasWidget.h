#pragma once
#include <QWidget>

#include "canvas/DrawImage.h"

namespace dotsmith::ui {

// Shows the painting at 1:1 and hands presses, moves (also outside, while a
// button is held) and releases to the canvas's pointer handlers. Only what
// the engine marked dirty is repainted.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    CanvasWidget(TkryDrawImage& canvas, QWidget* parent = nullptr);

    TkryDrawImage& Canvas() { return canvas_; }
    // Follows the picture's size and repaints what changed since the last call.
    void RefreshFromPicture();
    // Moves the system pointer over a point of the picture.
    void WarpPointer(Point picturePoint);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Forward(const std::function<void()>& handler);

    TkryDrawImage& canvas_;
};

}  // namespace dotsmith::ui
