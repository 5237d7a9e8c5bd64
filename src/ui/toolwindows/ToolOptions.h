#pragma once
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QSpinBox;

namespace dotsmith {
class TkryDrawImage;
}

namespace dotsmith::ui {

// View > Tool Options: the canvas properties that tools read and no other
// control sets, each held within its valid range and written back at once.
class TToolOptions : public QWidget {
    Q_OBJECT
public:
    TToolOptions(TkryDrawImage& canvas, QWidget* parent);

    // Shows the canvas's values now.
    void ReadFromCanvas();
    QSpinBox* Edit(const char* property) const;
    // A family of tools' own options, under a title below the others.
    void AddSection(const QString& title, QWidget* section);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The airbrush's size, intensity and shape, each through its own setter.
    void AddAirBrushRows(QFormLayout* form);
    // What a tablet pen's pressure changes, and by which curve.
    void AddPressureRows(QFormLayout* form);

    TkryDrawImage& canvas_;
    std::vector<QSpinBox*> counts_;  // in the order of CountProperties()
    QCheckBox* polygonChecked_;
    QCheckBox* fillEveryMatch_;
    QSpinBox* airBrushSize_;
    QSpinBox* airBrushIntensity_;
    QComboBox* airBrushShape_;
    QComboBox* pressureUse_;
    QComboBox* pressureCurve_;
};

}  // namespace dotsmith::ui
