/*
 * Helpers shared by the window tests. They send mouse events and trigger actions through the
 * application in the way real input arrives. They also find where a slider's handle is drawn and
 * compare two bitmaps pixel for pixel. None of them keeps state.
 */
#pragma once
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include "app/MainForm.h"
#include "canvas/CanvasWidget.h"

namespace dotsmith::testing {

// Input sent through the application, as the window system delivers it.
inline void SendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    // Sent with no keyboard modifiers, with the global position mapped from the widget's.
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A left drag over the painting, in widget coordinates.
inline void Drag(ui::CanvasWidget& view, QPointF from, QPointF to) {
    // Press, a midpoint move, an end move and a release, so the tool sees a move before the last
    // one.
    SendMouse(&view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Where a slider or a scroll bar draws its handle, in its own coordinates.
inline QPoint HandleCentre(QAbstractSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    // Filled from the slider's own range, value and steps so the style places the handle where it
    // is drawn now.
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    // Scroll bars and sliders are different complex controls, each with its own name for the
    // handle.
    const bool scrollBar = qobject_cast<QScrollBar*>(slider) != nullptr;
    const QRect handle = slider->style()->subControlRect(
        scrollBar ? QStyle::CC_ScrollBar : QStyle::CC_Slider, &option,
        scrollBar ? QStyle::SC_ScrollBarSlider : QStyle::SC_SliderHandle, slider);
    return handle.center();
}

// Looks the action up by object name and triggers it at once, so the action must exist.
inline void Trigger(ui::TMainForm& form, const char* action) { form.findChild<QAction*>(action)->trigger(); }

inline bool Same(const Bitmap& a, const Bitmap& b) {
    // True only when both sizes and every pixel match.
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

}  // namespace dotsmith::testing
