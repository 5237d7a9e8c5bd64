#pragma once
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

namespace dotsmith::ui {

// A still of the screen laid over the screen itself, on which the user drags
// out the area to keep; Escape or a right click gives up.
class AreaPicker : public QDialog {
    Q_OBJECT
public:
    // still shows the screen area it was taken of, pixel for pixel.
    AreaPicker(const QImage& still, const QRect& screenArea);

    // The dragged area in the still's pixels, the end of the drag excluded.
    QRect Chosen() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage still_;
    QPoint from_;
    QPoint to_;
    bool dragging_ = false;
};

// Lets the user drag out an area of still (a shot of screenArea); nothing
// when given up or when the area is empty.
std::optional<QRect> PickArea(const QImage& still, const QRect& screenArea);

}  // namespace dotsmith::ui
