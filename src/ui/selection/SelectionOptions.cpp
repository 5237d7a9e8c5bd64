/*
 * Builds the selection tools' options panel as a borderless form of five controls and reads them
 * back on demand. Nothing is cached, so each getter returns whatever its widget shows at the
 * moment of the call.
 */
#include "selection/SelectionOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

namespace dotsmith::ui {

SelectionOptions::SelectionOptions(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    mode_ = new QComboBox;
    mode_->setObjectName("SelectionMode");
    // Mode() casts the current row straight to SelectMode, so the order of these four entries has
    // to follow that enum's order.
    mode_->addItems({tr("Replace"), tr("Add (Shift)"), tr("Subtract (Ctrl)"), tr("Intersect (Shift+Ctrl)")});
    form->addRow(tr("Selection mode"), mode_);
    tolerance_ = new QSpinBox;
    tolerance_->setObjectName("WandTolerance");
    tolerance_->setRange(0, 255);
    tolerance_->setValue(kDefaultTolerance);
    form->addRow(tr("Wand tolerance"), tolerance_);
    antialias_ = new QCheckBox(tr("Antialiased edges"));
    antialias_->setObjectName("SelectionAntialias");
    antialias_->setChecked(true);
    form->addRow(antialias_);
    feather_ = new QSpinBox;
    feather_->setObjectName("SelectionFeather");
    feather_->setRange(0, 100);
    feather_->setSuffix(tr(" px"));
    form->addRow(tr("Feather"), feather_);
    resampling_ = new QComboBox;
    resampling_->setObjectName("SelectionResampling");
    resampling_->addItems({tr("Nearest neighbour (pixel art)"), tr("Bilinear"), tr("Bicubic")});
    // Row 1 makes Sampling() start at the second Resampling value, labelled Bilinear here; the
    // rows are cast the same way as the mode list.
    resampling_->setCurrentIndex(1);
    form->addRow(tr("Scale and rotate"), resampling_);
}

SelectMode SelectionOptions::Mode() const { return SelectMode(mode_->currentIndex()); }
int SelectionOptions::Tolerance() const { return tolerance_->value(); }
bool SelectionOptions::Antialias() const { return antialias_->isChecked(); }
int SelectionOptions::FeatherRadius() const { return feather_->value(); }
Resampling SelectionOptions::Sampling() const { return Resampling(resampling_->currentIndex()); }

}  // namespace dotsmith::ui
