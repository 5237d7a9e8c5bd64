/*
 * Builds the resize dialog: a custom size (SizeEditor in a grid) or a preset drop-down, each with
 * a radio button beside it, and Resize or Stretch as the operation. The chosen radio follows what
 * the user touches: typing in or clicking a size edit picks custom, and changing or clicking the
 * drop-down picks the preset, through signals and eventFilter. After exec, callers read
 * CustomChosen, StretchChosen, PresetSize and Size.
 */
#include "app/FormAttributes.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"

namespace dotsmith::ui {

namespace {

struct Preset {
    const char* name;
    QSize size;
};
// PresetSize indexes this array by the drop-down's index, so the items are added in this order and
// count.
const Preset kPresets[] = {
    {"320 x 240", {320, 240}},
    {"640 x 480", {640, 480}},
    {"1280 x 960", {1280, 960}},
    {"Cd Cover", {456, 456}},
};

}  // namespace

TFormAttributes::TFormAttributes(QWidget* parent) : QDialog(parent) {
    setObjectName("FormAttributes");
    setWindowTitle(tr("Resize"));

    auto* custom = new QGroupBox(tr("Custom"));
    custom->setObjectName("GroupBox1");
    size_ = new SizeEditor(new QGridLayout(custom), this);

    cmbPresets_ = new QComboBox;
    cmbPresets_->setObjectName("CmbPresets");
    cmbPresets_->setEditable(true);
    // Typed text never becomes an item, so the index stays within kPresets, and text that differs
    // from the selected item makes PresetSize empty.
    cmbPresets_->setInsertPolicy(QComboBox::NoInsert);
    for (const Preset& p : kPresets) cmbPresets_->addItem(p.name);
    cmbPresets_->setCurrentIndex(0);
    auto* presets = new QGroupBox(tr("Presets"));
    presets->setObjectName("GroupBox2");
    (new QVBoxLayout(presets))->addWidget(cmbPresets_);

    // The two captionless radios share one parent once laid out, so they exclude each other; the
    // group box beside each one serves as its caption.
    radCustom_ = new QRadioButton;
    radCustom_->setObjectName("RadCustom");
    radCustom_->setChecked(true);
    radPresets_ = new QRadioButton;
    radPresets_->setObjectName("RadPresets");

    auto* operation = new QGroupBox(tr("Operation"));
    operation->setObjectName("RadOper");
    auto* resize = new QRadioButton(tr("Resize"));
    resize->setChecked(true);
    radStretch_ = new QRadioButton(tr("Stretch"));
    auto* operationLayout = new QVBoxLayout(operation);
    operationLayout->addWidget(resize);
    operationLayout->addWidget(radStretch_);

    // Typing in or clicking an edit chooses the custom size; using the presets
    // drop-down chooses the preset.
    for (QLineEdit* edit : {EdWidth(), EdHeight()}) {
        // textEdited fires only for the user's typing, so Prefill filling in the current size
        // leaves the choice alone.
        connect(edit, &QLineEdit::textEdited, radCustom_, [this] { radCustom_->setChecked(true); });
        edit->installEventFilter(this);
    }
    connect(cmbPresets_, &QComboBox::currentIndexChanged, radPresets_, [this] { radPresets_->setChecked(true); });
    connect(cmbPresets_, &QComboBox::editTextChanged, radPresets_, [this] { radPresets_->setChecked(true); });
    cmbPresets_->installEventFilter(this);

    QDialogButtonBox* buttons = DialogButtons(this, tr("&OK"), "MbOk", "MbCancel");

    auto* choices = new QGridLayout;
    choices->addWidget(radCustom_, 0, 0, Qt::AlignTop);
    choices->addWidget(custom, 0, 1);
    choices->addWidget(radPresets_, 1, 0, Qt::AlignTop);
    choices->addWidget(presets, 1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(operation);
    side->addStretch();
    side->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices, 1);
    layout->addLayout(side);
    // this-> is needed because the local radio button named resize hides the dialog's resize
    // method.
    this->resize(385, 185);
}

bool TFormAttributes::eventFilter(QObject* watched, QEvent* event) {
    // Only the two size edits and the drop-down are watched, so a press on anything else watched
    // counts as a size edit.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cmbPresets_) radPresets_->setChecked(true);
        else radCustom_->setChecked(true);
    }
    // The press is passed on and never consumed, so the clicked widget still gets it.
    return QDialog::eventFilter(watched, event);
}

void TFormAttributes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    EdWidth()->setFocus(Qt::TabFocusReason);
    EdWidth()->selectAll();
}

bool TFormAttributes::CustomChosen() const { return radCustom_->isChecked(); }
bool TFormAttributes::StretchChosen() const { return radStretch_->isChecked(); }

std::optional<QSize> TFormAttributes::PresetSize() const {
    const int index = cmbPresets_->currentIndex();
    // With item 1 selected and "640 x 480" shown, the result is 640 by 480; edited to "640 x 481",
    // there is none. Index -1 means nothing is selected.
    if (index < 0 || cmbPresets_->currentText() != cmbPresets_->itemText(index)) return std::nullopt;
    return kPresets[index].size;
}

}  // namespace dotsmith::ui
