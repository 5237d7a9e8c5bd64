#include "common/ModalsOnTop.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace dotsmith::ui {

namespace {

// Widgets hear of their showing before the window system maps them: the
// hint set now is what the window manager reads at the mapping.
void StackOnTop(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!handle || handle->flags().testFlag(Qt::WindowStaysOnTopHint)) return;
    window.overrideWindowFlags(window.windowFlags() | Qt::WindowStaysOnTopHint);
    handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
}

}  // namespace

bool ModalsOnTop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal()) StackOnTop(*widget);
    }
    return false;
}

}  // namespace dotsmith::ui
