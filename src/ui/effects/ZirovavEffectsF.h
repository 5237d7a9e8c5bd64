#pragma once
#include <QWidget>
#include <functional>

#include "common/LatestJob.h"
#include "effects/EffectCommands.h"

class QLabel;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace dotsmith {
class TkryDrawImage;
}

namespace dotsmith::ui {

// The effects window: a tree of the effects and four sliders. Every slider
// change runs the selected effect on a fresh copy of the painting and shows
// the result in the preview window; the painting itself never changes here.
class TZirovavEffectsF : public QWidget {
    Q_OBJECT
public:
    TZirovavEffectsF(TkryDrawImage& canvas, QWidget* parent);

    QTreeWidget* ETree() const { return eTree_; }
    QScrollBar* EBar() const { return eBar_; }
    QScrollBar* ExtraBar() const { return extraBar_; }
    QScrollBar* CxBar() const { return cxBar_; }
    QScrollBar* CyBar() const { return cyBar_; }
    // The node showing the effect at treePath ("Wave/Extra", "Ripple").
    QTreeWidgetItem* Node(const QString& treePath) const;

    // The rotation sliders take the painting's size as their range and move
    // to its middle; then the window is shown and brought forward.
    void ShowEffects();
    // The painting took another size: an open window's rotation sliders
    // follow it as ShowEffects sets them.
    void PaintingResized();
    void SetEffectRange(int maximum, int minimum, int position);
    void EListClick();
    void EBarChange();
    // The effect runs off the window's thread; tests wait for its result here.
    bool WaitForPreview() { return job_.WaitUntilIdle(); }
    LatestJob& PreviewJob() { return job_; }
    // Told the effect's name each time its result goes to the preview.
    std::function<void(const QString&)> onPreviewShown;

private:
    void BuildTree();
    void CentreRotationSliders();
    QScrollBar* AddSlider(Qt::Orientation orientation, const char* name, QRect place, int minimum, int maximum);
    void AddLabel(const char* name, const char* caption, QPoint place);
    int SelectedEffect() const;
    QString Describe(SliderReading EffectCommand::*reading, int position) const;
    QString DescribePivot(const char* axis, int position) const;
    EffectSliders Sliders() const;
    void ShowOutcome(int number, Bitmap& work, EffectOutcome& outcome);

    TkryDrawImage& canvas_;
    QTreeWidget* eTree_;
    QScrollBar* eBar_;
    QScrollBar* extraBar_;
    QScrollBar* cxBar_;
    QScrollBar* cyBar_;
    LatestJob job_;
};

}  // namespace dotsmith::ui
