#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "adjust/Adjustments.h"
#include "adjust/PaintingPreview.h"
#include "adjust/ToneMaps.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QSlider;

namespace dotsmith::ui {

class CurveEditor;
class HistogramView;
class PaintingOwner;

// The dialog of one adjustment, made from its row of the table: a slider
// with a box for the typed value for each number, a list for each choice, a
// check box for each flag and a curve for points; Levels adds its histogram
// and Auto. Every change shows on the painting (Preview); OK records the
// result as one step named after the adjustment, Cancel puts the painting
// back as it was, Reset returns to the initial values.
class AdjustDialog : public QDialog {
    Q_OBJECT
public:
    AdjustDialog(PaintingOwner& owner, const AdjustSettings& start, QWidget* parent);

    const AdjustSettings& Settings() const { return settings_; }
    PaintingPreview& Preview() { return preview_; }

    void accept() override;
    void reject() override;

private:
    // One editor per parameter; Show puts the settings' value in it.
    struct Editor {
        const AdjustParameter* parameter;
        std::function<void()> show;
    };

    void AddNumber(QFormLayout& form, const AdjustParameter& p);
    void AddChoice(QFormLayout& form, const AdjustParameter& p);
    void AddFlag(QFormLayout& form, const AdjustParameter& p);
    void AddCurve(QFormLayout& form, const AdjustParameter& p);
    void AddLevelsHistogram(QFormLayout& form);
    void SetNumber(const AdjustParameter& p, double value);
    void KeepBlackBelowWhite(const AdjustParameter& moved);
    void AutoLevels();
    void ShowSettings();
    void Changed();
    void ResetSettings();

    AdjustSettings settings_;
    PaintingPreview preview_;
    std::vector<Editor> editors_;
    QCheckBox* previewBox_ = nullptr;
    HistogramView* histogram_ = nullptr;
    CurveEditor* curve_ = nullptr;
    PictureHistograms counts_;
    bool showing_ = false;  // while the editors follow the settings, not the user
};

}  // namespace dotsmith::ui
