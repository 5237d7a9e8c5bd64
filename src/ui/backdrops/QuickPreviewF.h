#pragma once
#include <QWidget>

#include "surface/Bitmap.h"

class QToolButton;

namespace dotsmith {
class TkryDrawImage;
}

namespace dotsmith::ui {

// Shows a picture computed from the painting (an effect's result, a
// backdrop) without changing the painting; its use button takes the picture
// into the painting. Closing it only hides the view: the picture stays until
// the next run replaces it.
class TQuickPreviewF : public QWidget {
    Q_OBJECT
public:
    TQuickPreviewF(TkryDrawImage& canvas, QWidget* parent);

    // Shows the window (brought forward) with a copy of picture, repainted at once.
    void ShowPicture(Bitmap picture);
    const Bitmap& Picture() const { return picture_; }
    // Draws the shown picture onto the painting at (0, 0) with the surface's
    // copy mode and hides the window. onUsed then repaints the painting.
    void btnUseClick();
    std::function<void()> onUsed;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();

    TkryDrawImage& canvas_;
    Bitmap picture_;
    QWidget* panel1_;
    QWidget* image1_;
    QToolButton* btnUse_;
};

}  // namespace dotsmith::ui
