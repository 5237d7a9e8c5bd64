#pragma once
#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace dotsmith::ui {

// Whether unsaved paintings get a recovery copy, and how long after the last
// change it is written. Kept in the user's settings.
struct RecoverySettings {
    static constexpr int kDefaultDelaySeconds = 5;
    static constexpr int kMaxDelaySeconds = 600;

    bool enabled = true;
    int delaySeconds = kDefaultDelaySeconds;

    static RecoverySettings Load();
    void Store() const;
};

// View > Recovery Copies: turns recovery on or off and sets the delay.
class RecoverySettingsDlg : public QDialog {
    Q_OBJECT
public:
    RecoverySettingsDlg(const RecoverySettings& settings, QWidget* parent);
    RecoverySettings Settings() const;
    QCheckBox* Enabled() const { return enabled_; }
    QSpinBox* Delay() const { return delay_; }

private:
    QCheckBox* enabled_;
    QSpinBox* delay_;
};

}  // namespace dotsmith::ui
