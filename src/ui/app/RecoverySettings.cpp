/*
 * Reads and writes the recovery settings through QSettings and lets the user edit them in a small
 * dialog. Load falls back to recovery on with the default delay when a key is missing; the dialog
 * only reports its values through Settings, and the caller applies and stores them.
 */
#include "app/RecoverySettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <algorithm>

namespace dotsmith::ui {

namespace {
constexpr const char* kEnabledKey = "recovery/enabled";
constexpr const char* kDelayKey = "recovery/delaySeconds";
}  // namespace

RecoverySettings RecoverySettings::Load() {
    const QSettings settings;
    RecoverySettings loaded;
    loaded.enabled = settings.value(kEnabledKey, true).toBool();
    // A stored 0 becomes 1 and 9999 becomes 600; a value that is not a number reads as 0 and so
    // also becomes 1.
    loaded.delaySeconds = std::clamp(settings.value(kDelayKey, kDefaultDelaySeconds).toInt(), 1, kMaxDelaySeconds);
    return loaded;
}

void RecoverySettings::Store() const {
    QSettings settings;
    settings.setValue(kEnabledKey, enabled);
    settings.setValue(kDelayKey, delaySeconds);
}

RecoverySettingsDlg::RecoverySettingsDlg(const RecoverySettings& settings, QWidget* parent) : QDialog(parent) {
    setObjectName("RecoverySettingsDlg");
    setWindowTitle(tr("Recovery Copies"));
    enabled_ = new QCheckBox(tr("&Keep a recovery copy of unsaved paintings"));
    enabled_->setChecked(settings.enabled);
    delay_ = new QSpinBox;
    // The same range as Load's clamp, so a value from the dialog always survives the next Load
    // unchanged.
    delay_->setRange(1, RecoverySettings::kMaxDelaySeconds);
    delay_->setSuffix(tr(" s"));
    delay_->setValue(settings.delaySeconds);
    // The delay means nothing while recovery is off, so the spin box follows the check box.
    delay_->setEnabled(settings.enabled);
    connect(enabled_, &QCheckBox::toggled, delay_, &QWidget::setEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(enabled_);
    layout->addRow(tr("&Write it after the last change:"), delay_);
    layout->addRow(buttons);
}

RecoverySettings RecoverySettingsDlg::Settings() const { return {enabled_->isChecked(), delay_->value()}; }

}  // namespace dotsmith::ui
