#pragma once
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "app/MainForm.h"
#include "canvas/CanvasWidget.h"

namespace dotsmith::testing {

// Input sent through the application, as the window system delivers it.
inline void SendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A left drag over the painting, in widget coordinates.
inline void Drag(ui::CanvasWidget& view, QPointF from, QPointF to) {
    SendMouse(&view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void Trigger(ui::TMainForm& form, const char* action) { form.findChild<QAction*>(action)->trigger(); }

inline bool Same(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

}  // namespace dotsmith::testing
