/*
 * Builds the dialog for one adjustment from its parameter table and keeps a working copy of its
 * settings in step with the widgets and the previewed painting. Each Add method makes one
 * parameter's widgets, connects their signals to SetNumber (the curve writes its points into the
 * settings itself) and registers an Editor whose show closure copies the setting back into the
 * widgets. A user change follows one order: store it in settings_, apply the Levels black/white
 * rule, refresh every editor with ShowSettings, then redraw the preview with Changed. The showing_
 * flag stops the widgets' own signals from feeding back while ShowSettings moves them.
 */
#include "adjust/AdjustDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "adjust/CurveEditor.h"
#include "adjust/HistogramView.h"
#include "common/DialogButtons.h"

namespace dotsmith::ui {

namespace {

// Converts with an explicit length, so a view that is not null-terminated still reads correctly.
QString Caption(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
// Joins the parameter name with the widget kind; a parameter named "gamma" gives "gammaSlider" and
// "gammaBox".
QString ObjectName(const AdjustParameter& p, const char* kind) { return Caption(p.name) + kind; }

// A slider moves in steps of the value's last shown place.
double SliderScale(const AdjustParameter& p) { return std::pow(10.0, p.decimals); }

// The Auto button's share of the counts set aside at each end, as photo tools clip.
constexpr double kAutoClipPercent = 0.1;

}  // namespace

AdjustDialog::AdjustDialog(PaintingOwner& owner, const AdjustSettings& start, QWidget* parent)
    : QDialog(parent), settings_(start), preview_(owner, this) {
    const Adjustment& adjustment = settings_.Of();
    setObjectName("Adjust" + Caption(adjustment.title).remove('/').remove(' '));
    setWindowTitle(Caption(adjustment.title));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (const AdjustParameter& p : adjustment.parameters) {
        switch (p.kind) {
            case ParameterKind::Number: AddNumber(*form, p); break;
            case ParameterKind::Choice: AddChoice(*form, p); break;
            case ParameterKind::Flag: AddFlag(*form, p); break;
            case ParameterKind::Points: AddCurve(*form, p); break;
        }
    }
    // The Levels histogram row comes after every parameter row, so it sits below the controls.
    if (adjustment.name == "levels") AddLevelsHistogram(*form);

    auto* row = new QHBoxLayout;
    previewBox_ = new QCheckBox(tr("&Preview"));
    previewBox_->setObjectName("Preview");
    previewBox_->setChecked(true);
    connect(previewBox_, &QCheckBox::toggled, this, &AdjustDialog::Changed);
    auto* reset = new QPushButton(tr("&Reset"));
    reset->setObjectName("Reset");
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &AdjustDialog::ResetSettings);
    row->addWidget(previewBox_);
    row->addStretch();
    row->addWidget(reset);
    layout->addLayout(row);
    layout->addWidget(DialogButtons(this, tr("OK"), "OK", "Cancel"));
    // The widgets are filled before the first preview. The signals they emit meanwhile are muted
    // by showing_, so the preview is requested once, explicitly, on the next line.
    ShowSettings();
    Changed();
}

void AdjustDialog::AddNumber(QFormLayout& form, const AdjustParameter& p) {
    // Slider positions are integers equal to value × 10^decimals. With 1 decimal and a range of 0
    // to 2.5, the slider runs 0 to 25, position 13 reads back as 1.3, and the box steps by 0.1.
    const double scale = SliderScale(p);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(ObjectName(p, "Slider"));
    slider->setRange(int(std::lround(p.minimum * scale)), int(std::lround(p.maximum * scale)));
    slider->setMinimumWidth(220);
    auto* box = new QDoubleSpinBox;
    box->setObjectName(ObjectName(p, "Box"));
    box->setDecimals(p.decimals);
    box->setRange(p.minimum, p.maximum);
    box->setSingleStep(1 / scale);
    auto* row = new QHBoxLayout;
    row->addWidget(slider);
    row->addWidget(box);
    form.addRow(Caption(p.caption), row);
    // Both widgets call SetNumber, whose ShowSettings then moves the other widget to match. Each
    // lambda holds p by reference, so the parameter table entry must stay alive as long as the
    // dialog.
    connect(slider, &QSlider::valueChanged, this, [this, &p, scale](int position) { SetNumber(p, position / scale); });
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, &p](double value) { SetNumber(p, value); });
    editors_.push_back({&p, [this, &p, slider, box, scale] {
                            const double value = settings_.Number(p.name);
                            slider->setValue(int(std::lround(value * scale)));
                            box->setValue(value);
                        }});
}

void AdjustDialog::AddChoice(QFormLayout& form, const AdjustParameter& p) {
    auto* list = new QComboBox;
    list->setObjectName(ObjectName(p, "List"));
    for (std::string_view choice : p.choices) list->addItem(Caption(choice));
    form.addRow(Caption(p.caption), list);
    // A choice is stored as its index in the list and read back through int() truncation.
    connect(list, &QComboBox::currentIndexChanged, this, [this, &p](int index) { SetNumber(p, index); });
    editors_.push_back({&p, [this, &p, list] { list->setCurrentIndex(int(settings_.Number(p.name))); }});
}

void AdjustDialog::AddFlag(QFormLayout& form, const AdjustParameter& p) {
    auto* box = new QCheckBox(Caption(p.caption));
    box->setObjectName(ObjectName(p, "Box"));
    form.addRow(box);
    // A flag is stored as 1 or 0; any nonzero value shows as checked.
    connect(box, &QCheckBox::toggled, this, [this, &p](bool on) { SetNumber(p, on ? 1 : 0); });
    editors_.push_back({&p, [this, &p, box] { box->setChecked(settings_.Number(p.name) != 0); }});
}

void AdjustDialog::AddCurve(QFormLayout& form, const AdjustParameter& p) {
    curve_ = new CurveEditor;
    curve_->setObjectName(ObjectName(p, "Curve"));
    form.addRow(curve_);
    // The curve previews directly, without ShowSettings, because no other widget shows the curve's
    // points.
    curve_->onPointsChanged = [this, &p] {
        if (showing_) return;
        settings_.SetText(p.name, WriteCurvePoints(curve_->Points()));
        Changed();
    };
    editors_.push_back({&p, [this, &p] { curve_->SetPoints(ParseCurvePoints(settings_.Text(p.name))); }});
}

void AdjustDialog::AddLevelsHistogram(QFormLayout& form) {
    // The counts are taken once from the original painting, so the bars show the tones before
    // adjustment and do not follow the preview.
    counts_ = HistogramsOf(preview_.Original());
    histogram_ = new HistogramView;
    histogram_->setObjectName("Histogram");
    auto* autoButton = new QPushButton(tr("&Auto"));
    autoButton->setObjectName("Auto");
    autoButton->setAutoDefault(false);
    connect(autoButton, &QPushButton::clicked, this, &AdjustDialog::AutoLevels);
    auto* row = new QHBoxLayout;
    row->addWidget(histogram_);
    row->addWidget(autoButton, 0, Qt::AlignTop);
    form.addRow(row);
}

void AdjustDialog::SetNumber(const AdjustParameter& p, double value) {
    // Without this check, each setValue made by ShowSettings would store the value again and start
    // another preview.
    if (showing_) return;
    settings_.SetNumber(p.name, value);
    KeepBlackBelowWhite(p);
    ShowSettings();
    Changed();
}

// Moving the input black past the white takes the white along, and back.
void AdjustDialog::KeepBlackBelowWhite(const AdjustParameter& moved) {
    // Only Levels has this rule. With white at 180, dragging black to 200 makes white 200; with
    // black at 180, dragging white to 150 makes black 150.
    if (settings_.Of().name != "levels" || settings_.Number("black") <= settings_.Number("white")) return;
    if (moved.name == "black") settings_.SetNumber("white", settings_.Number("black"));
    else settings_.SetNumber("black", settings_.Number("white"));
}

// The chosen channel's ends, clipped as photo tools clip them.
void AdjustDialog::AutoLevels() {
    const auto channel = ToneChannel(int(settings_.Number("channel")));
    // The ends come from the original's histogram of the selected channel, with kAutoClipPercent
    // passed as the clipping share.
    const StretchEnds ends = AutoEnds(counts_.Of(channel), kAutoClipPercent);
    settings_.SetNumber("black", ends.black);
    settings_.SetNumber("white", ends.white);
    ShowSettings();
    Changed();
}

void AdjustDialog::ShowSettings() {
    showing_ = true;
    for (const Editor& editor : editors_) editor.show();
    showing_ = false;
    if (histogram_) {
        // The bars follow the channel setting, so switching channel swaps the bars as well as
        // moving the marks.
        histogram_->SetHistogram(counts_.Of(ToneChannel(int(settings_.Number("channel")))));
        histogram_->SetEnds(int(settings_.Number("black")), int(settings_.Number("white")));
    }
}

void AdjustDialog::Changed() {
    // With Preview unchecked the original is shown, but the settings still change, so checking it
    // again previews the latest values.
    if (previewBox_->isChecked()) preview_.Show(settings_);
    else preview_.ShowOriginal();
}

void AdjustDialog::ResetSettings() {
    // After a reset, the settings go through the same refresh-then-preview order as a user change.
    settings_.Reset();
    ShowSettings();
    Changed();
}

void AdjustDialog::accept() {
    // If Commit throws, it has already restored the painting and rethrows, so QDialog::accept is
    // skipped and the dialog stays open.
    preview_.Commit(settings_, Caption(settings_.Of().title));
    QDialog::accept();
}

void AdjustDialog::reject() {
    // Puts the painting back, modified mark included, before the dialog closes.
    preview_.Restore();
    QDialog::reject();
}

}  // namespace dotsmith::ui
