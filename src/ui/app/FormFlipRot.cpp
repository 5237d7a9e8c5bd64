/*
 * Builds the flip or rotate dialog and keeps its choice in operation_, which the caller reads
 * after exec. The flip and rotate radios sit in a group box, and the angle radios sit in a widget
 * of their own, so they form a second, separate exclusive set. Each click writes the matching
 * operation string. The angle buttons are enabled only while Rotate is the last choice clicked.
 */
#include "app/FormFlipRot.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"

namespace dotsmith::ui {

namespace {
// Names each radio so it can be found by its object name.
QRadioButton* Radio(const char* name, const QString& caption) {
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    return radio;
}
}  // namespace

TFormFlipRot::TFormFlipRot(QWidget* parent) : QDialog(parent) {
    setObjectName("FormFlipRot");
    setWindowTitle(tr("Flip or Rotate"));

    QRadioButton* flipHoriz = Radio("RadFHoriz", tr("Flip Horizontal"));
    QRadioButton* flipVert = Radio("RadFVert", tr("Flip Vertical"));
    QRadioButton* rotate = Radio("RadRotate", tr("Rotate"));
    flipHoriz->setChecked(true);
    rad90_ = Radio("Rad90", QString::fromUtf8("90°"));
    rad180_ = Radio("Rad180", QString::fromUtf8("180°"));
    rad270_ = Radio("Rad270", QString::fromUtf8("270°"));
    // 90° starts checked to match the rot90 that Rotate sets.
    rad90_->setChecked(true);

    // The angles sit in a panel of their own: a separate group of radios.
    auto* angles = new QWidget;
    auto* angleLayout = new QVBoxLayout(angles);
    // The left margin of 20 indents the angles under Rotate.
    angleLayout->setContentsMargins(20, 0, 0, 0);
    for (QRadioButton* angle : {rad90_, rad180_, rad270_}) {
        // Disabled at the start, because Flip Horizontal is the first choice.
        angle->setEnabled(false);
        angleLayout->addWidget(angle);
    }

    auto* group = new QGroupBox(tr("Flip or Rotate"));
    group->setObjectName("GroupBox1");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(flipHoriz);
    groupLayout->addWidget(flipVert);
    groupLayout->addWidget(rotate);
    groupLayout->addWidget(angles);

    // Connected to clicked, not toggled, so only the user's clicks change operation_, not checks
    // made in code.
    connect(flipHoriz, &QRadioButton::clicked, this, [this] { ChooseFlip("fliphoriz"); });
    connect(flipVert, &QRadioButton::clicked, this, [this] { ChooseFlip("flipvert"); });
    connect(rotate, &QRadioButton::clicked, this, &TFormFlipRot::RadRotateClick);
    connect(rad90_, &QRadioButton::clicked, this, [this] { operation_ = "rot90"; });
    connect(rad180_, &QRadioButton::clicked, this, [this] { operation_ = "rot180"; });
    connect(rad270_, &QRadioButton::clicked, this, [this] { operation_ = "rot270"; });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    // The buttons stand in a column to the right of the group.
    layout->addWidget(DialogButtons(this, tr("OK"), "mbOk", "BitBtn1", Qt::Vertical));
    resize(328, 215);
}

void TFormFlipRot::ChooseFlip(const char* operation) {
    operation_ = operation;
    // Disabling keeps whichever angle is checked; only operation_ records that a flip was chosen.
    for (QRadioButton* angle : {rad90_, rad180_, rad270_}) angle->setEnabled(false);
}

// Rotating starts as "rot90" whatever angle the buttons still show.
void TFormFlipRot::RadRotateClick() {
    operation_ = "rot90";
    for (QRadioButton* angle : {rad90_, rad180_, rad270_}) angle->setEnabled(true);
}

}  // namespace dotsmith::ui
