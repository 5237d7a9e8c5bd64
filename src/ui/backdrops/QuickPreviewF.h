#pragma once
#include <QWidget>
#include <functional>

#include "surface/Bitmap.h"

class QAction;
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
    // What made the shown picture ("Twist", "Backdrop"): the name its use
    // takes in the undo history.
    void NamePicture(const QString& name) { pictureName_ = name; }
    const QString& PictureName() const { return pictureName_; }
    // Draws the shown picture onto the painting at (0, 0) with the surface's
    // copy mode and hides the window. onUsed then repaints the painting.
    void btnUseClick();
    std::function<void()> onUsed;

    // Fit to Screen (context menu, key F): the picture is shown whole, scaled
    // down to the window, which grows towards the picture as far as the screen
    // allows when fitting starts and when a picture arrives. Off, the picture
    // shows at 1:1 from its top-left corner.
    bool FitToScreen() const;
    void SetFitToScreen(bool fit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    // Grows the window towards the picture's size, within the screen.
    void GrowToPicture();

    TkryDrawImage& canvas_;
    Bitmap picture_;
    QString pictureName_;
    QWidget* panel1_;
    QWidget* image1_;
    QToolButton* btnUse_;
    QAction* fitToScreen_;
};

}  // namespace dotsmith::ui
