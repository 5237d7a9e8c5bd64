#pragma once
#include <QScrollArea>
#include <QWheelEvent>

namespace dotsmith::ui {

// A scroll area whose Shift+wheel scrolls sideways, as on every desktop;
// the scroll bars alone would take Shift as "a page at a time" upwards.
class SidewaysScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (event->modifiers() != Qt::ShiftModifier) {
            QScrollArea::wheelEvent(event);
            return;
        }
        QWheelEvent sideways(event->position(), event->globalPosition(), event->pixelDelta().transposed(),
                             event->angleDelta().transposed(), event->buttons(), Qt::NoModifier, event->phase(),
                             event->inverted(), event->source());
        QScrollArea::wheelEvent(&sideways);
        event->setAccepted(sideways.isAccepted());
    }
};

}  // namespace dotsmith::ui
