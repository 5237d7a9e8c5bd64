/*
 * Builds the dialog that asks for the kind of screenshot and a delay of 0 to 60 seconds, and
 * reports the choice through Kind and DelaySeconds. The three radio buttons share one parent and
 * so act as one exclusive group, starting on the whole screen.
 */
#include "app/ScreenshotDlg.h"

#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/DialogButtons.h"

namespace dotsmith::ui {

namespace {
constexpr int kMaxDelaySeconds = 60;
}  // namespace

TScreenshotDlg::TScreenshotDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ScreenshotDlg");
    setWindowTitle(tr("New from Screenshot"));
    wholeScreen_ = new QRadioButton(tr("The &whole screen"));
    wholeScreen_->setObjectName("ShotWholeScreen");
    wholeScreen_->setChecked(true);
    window_ = new QRadioButton(tr("The window under the &pointer"));
    window_->setObjectName("ShotWindow");
    area_ = new QRadioButton(tr("An &area drawn with the mouse"));
    area_->setObjectName("ShotArea");
    delay_ = new QSpinBox;
    delay_->setObjectName("ShotDelay");
    // Zero is allowed and means the shot is taken without waiting.
    delay_->setRange(0, kMaxDelaySeconds);
    delay_->setSuffix(tr(" s"));

    auto* layout = new QVBoxLayout(this);
    for (QRadioButton* kind : {wholeScreen_, window_, area_}) layout->addWidget(kind);
    auto* delayRow = new QFormLayout;
    delayRow->addRow(tr("&Delay:"), delay_);
    layout->addLayout(delayRow);
    layout->addWidget(DialogButtons(this, tr("&Take"), "BtnTake", "BtnCancel"));
}

ShotKind TScreenshotDlg::Kind() const {
    if (window_->isChecked()) return ShotKind::Window;
    if (area_->isChecked()) return ShotKind::Area;
    // The whole screen is the answer whenever neither other button is checked.
    return ShotKind::WholeScreen;
}

int TScreenshotDlg::DelaySeconds() const { return delay_->value(); }

}  // namespace dotsmith::ui
