#pragma once
#include <QObject>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <vector>

#include "canvas/CanvasOverlay.h"
#include "selection/MaskOutline.h"
#include "selection/SelectionMask.h"

namespace dotsmith::ui {

// The selection's outline as marching dashes, and the shape a selection tool
// is dragging. Only the thin strips along the outline are repainted as the
// dashes march, never the picture between them.
class MarchingOutline : public QObject, public CanvasOverlay {
    Q_OBJECT
public:
    static constexpr int kMarchMs = 150;

    MarchingOutline(CanvasWidget& view, QObject* parent);
    ~MarchingOutline() override;

    // The selection to outline; an empty mask hides the outline.
    void ShowSelection(const SelectionMask& mask);
    // The shape being dragged, in picture coordinates; an empty path hides it.
    void ShowDraggedShape(const QPainterPath& shape);

    QRect Bounds(const CanvasWidget& view) const override;
    void Paint(QPainter& painter, const CanvasWidget& view) const override;

    const std::vector<OutlineEdge>& Edges() const { return edges_; }
    // One step of the march: the dashes move on and their strips are repainted.
    void March();

private:
    QRegion Strips() const;

    CanvasWidget& view_;
    QTimer timer_;
    std::vector<OutlineEdge> edges_;
    Rect edgeBounds_{};
    QPainterPath dragged_;
    int phase_ = 0;
    mutable QRegion strips_;
    mutable double stripsZoom_ = 0;
};

}  // namespace dotsmith::ui
