#pragma once
#include <QPoint>
#include <QPointF>

#include "app/commands/CommandFamily.h"

class QLabel;

namespace dotsmith::ui {

class TMainForm;

// View's zoom: in and out by steps from 1/8 to 32x, actual size, fit, and
// Ctrl+wheel about the pointer; the level shows in the status bar.
class ViewCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit ViewCommands(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override;

    void ViewZoomInClick();
    void ViewZoomOutClick();
    void ViewActualSizeClick();
    void ViewFitClick();
    // Zooms to a level, keeping the picture point under anchor (a point of
    // the work area's viewport) where it is.
    void SetZoom(double zoom, QPoint anchor);

private:
    void ZoomByWheel(int steps, QPointF at);

    TMainForm& window_;
    QLabel* zoomLabel_;
};

}  // namespace dotsmith::ui
