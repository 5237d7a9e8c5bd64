#pragma once
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "adjust/ToneMaps.h"

namespace dotsmith::ui {

// A tone curve to edit with the pointer: a press away from the points adds
// one there, dragging moves a point between its neighbours, and dragging a
// point out of the box removes it (two points always stay). The curve drawn
// is the engine's, through the points.
class CurveEditor : public QWidget {
    Q_OBJECT
public:
    explicit CurveEditor(QWidget* parent = nullptr);

    void SetPoints(std::vector<CurvePoint> points);
    const std::vector<CurvePoint>& Points() const { return points_; }
    // Where a value pair is drawn, in widget coordinates, and back.
    QPointF WidgetPoint(CurvePoint point) const;
    CurvePoint ValueAt(QPointF at) const;

    // After every change of the points, while dragging too.
    std::function<void()> onPointsChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<size_t> PointNear(QPointF at) const;
    size_t Insert(CurvePoint point);
    void MoveDragged(QPointF at);
    bool FarOutside(QPointF at) const;
    void Changed();

    std::vector<CurvePoint> points_;
    std::optional<size_t> dragged_;
    // The dragged point while it is out of the box, removed until it comes back.
    std::optional<CurvePoint> removed_;
};

}  // namespace dotsmith::ui
