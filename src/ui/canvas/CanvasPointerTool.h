#pragma once
#include <QPointF>
#include <Qt>

class QInputMethodEvent;
class QKeyEvent;

#include "core/Geometry.h"

namespace dotsmith::ui {

class CanvasWidget;

// One pointer event over the canvas as a tool of the window sees it: where
// it is in the widget and on the picture (in fractions of a pixel, so that
// handles and outlines follow the pointer at any zoom).
struct CanvasPointer {
    QPointF widget;
    double pictureX = 0;
    double pictureY = 0;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers;

    Point Pixel() const;
};

// A tool that takes the canvas's pointer events itself instead of handing
// them to the painting's pointer handlers: the selection tools. While one is
// set, no press, move or release reaches the painting's tools.
class CanvasPointerTool {
public:
    virtual ~CanvasPointerTool() = default;
    virtual void Press(const CanvasPointer& pointer) = 0;
    virtual void Move(const CanvasPointer& pointer) = 0;
    virtual void Release(const CanvasPointer& pointer) = 0;
    virtual void DoubleClick(const CanvasPointer&) {}
    // The pointer's shape over the picture at that point.
    virtual Qt::CursorShape Cursor(const CanvasPointer&) const { return Qt::CrossCursor; }
    // A tool that edits text takes the keys it edits with, before the
    // window's shortcuts see them (typing "e" types an e); others, such as
    // Ctrl+S, stay the window's.
    virtual bool TakesKey(const QKeyEvent&) const { return false; }
    // While true, typing through an input method (compose keys, other scripts) comes to InputMethod.
    virtual bool EditsText() const { return false; }
    virtual void Key(QKeyEvent&) {}
    virtual void InputMethod(QInputMethodEvent&) {}
};

}  // namespace dotsmith::ui
