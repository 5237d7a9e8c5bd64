#pragma once
#include <QRect>

class QPainter;

namespace dotsmith::ui {

class CanvasWidget;

// What a tool shows above the picture while it is open and not yet part of
// it: a selection's outline, its handles, a text box. Painted after the
// picture, in the widget's coordinates; the widget repaints only the area
// an overlay covered and covers now when told that it changed.
class CanvasOverlay {
public:
    virtual ~CanvasOverlay() = default;
    // The widget area the overlay paints in.
    virtual QRect Bounds(const CanvasWidget& view) const = 0;
    virtual void Paint(QPainter& painter, const CanvasWidget& view) const = 0;
};

}  // namespace dotsmith::ui
