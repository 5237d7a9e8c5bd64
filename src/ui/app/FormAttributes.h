#pragma once
#include <QDialog>
#include <optional>

#include "common/SizeEditor.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace dotsmith::ui {

// The resize dialog: a custom size in pixels or inches, or a preset; resize
// (keep the top-left pixels) or stretch. Made once and kept between uses.
class TFormAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TFormAttributes(QWidget* parent = nullptr);

    SizeEditor& Size() { return *size_; }
    QLineEdit* EdWidth() const { return size_->WidthEdit(); }
    QLineEdit* EdHeight() const { return size_->HeightEdit(); }
    QComboBox* CmbPresets() const { return cmbPresets_; }
    bool CustomChosen() const;
    bool StretchChosen() const;
    // The selected preset's size; none when text was typed instead.
    std::optional<QSize> PresetSize() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every opening starts in the width, its text selected for typing over.
    void showEvent(QShowEvent* event) override;

private:
    SizeEditor* size_;
    QComboBox* cmbPresets_;
    QRadioButton* radCustom_;
    QRadioButton* radPresets_;
    QRadioButton* radStretch_;
};

}  // namespace dotsmith::ui
