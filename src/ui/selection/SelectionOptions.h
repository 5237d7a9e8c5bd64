#pragma once
#include <QWidget>

#include "selection/FloatingPixels.h"
#include "selection/SelectionMask.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace dotsmith::ui {

// The selection tools' part of Tool Options: how a new shape meets the
// selection, the magic wand's tolerance, antialiased edges, feathering, and
// how moved pixels are resampled.
class SelectionOptions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultTolerance = 32;

    explicit SelectionOptions(QWidget* parent = nullptr);

    SelectMode Mode() const;
    int Tolerance() const;
    bool Antialias() const;
    int FeatherRadius() const;
    Resampling Sampling() const;

private:
    QComboBox* mode_;
    QSpinBox* tolerance_;
    QCheckBox* antialias_;
    QSpinBox* feather_;
    QComboBox* resampling_;
};

}  // namespace dotsmith::ui
