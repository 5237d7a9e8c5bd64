/*
 * Builds the text tool's option form and turns its current settings into a TextStyle on demand.
 * Every control, whether a check box from the local helper or a combo or spin box connected at the
 * end of the constructor, reports its change through the one changed signal. A listener therefore
 * needs only that signal, and then reads Style() and FilledBox() again. Nothing is cached: each
 * call reads the widgets as they stand.
 */
#include "text/TextOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>

namespace dotsmith::ui {

namespace {

// The index of "px" in the unit combo box, whose entries are added as pt, then px; reordering
// those entries means changing this too.
constexpr int kPixelsUnit = 1;

}  // namespace

TextOptions::TextOptions(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    family_ = new QFontComboBox;
    family_->setObjectName("TextFamily");
    family_->setEditable(false);
    family_->setCurrentFont(QFont("DejaVu Sans"));
    form->addRow(tr("Font"), family_);
    auto* sizeRow = new QHBoxLayout;
    size_ = new QSpinBox;
    size_->setObjectName("TextSize");
    // The range holds in whichever unit is chosen; the default 24 is in points, because the unit
    // box starts on its first entry.
    size_->setRange(1, 1000);
    size_->setValue(24);
    unit_ = new QComboBox;
    unit_->setObjectName("TextSizeUnit");
    unit_->addItems({tr("pt"), tr("px")});
    sizeRow->addWidget(size_);
    sizeRow->addWidget(unit_);
    form->addRow(tr("Size"), sizeRow);
    // Adds a check box as a full-width row and ties its toggle to changed, so rows appear in the
    // order of the calls below.
    const auto check = [this, form](const QString& caption, const char* name, bool on) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(name);
        box->setChecked(on);
        form->addRow(box);
        connect(box, &QCheckBox::toggled, this, &TextOptions::changed);
        return box;
    };
    bold_ = check(tr("Bold"), "TextBold", false);
    italic_ = check(tr("Italic"), "TextItalic", false);
    underline_ = check(tr("Underline"), "TextUnderline", false);
    align_ = new QComboBox;
    align_->setObjectName("TextAlign");
    align_->addItems({tr("Left"), tr("Centre"), tr("Right")});
    form->addRow(tr("Alignment"), align_);
    antialias_ = check(tr("Smooth letters (antialiased)"), "TextAntialias", true);
    box_ = check(tr("Box in the background colour"), "TextBox", false);
    connect(family_, &QFontComboBox::currentFontChanged, this, &TextOptions::changed);
    connect(size_, &QSpinBox::valueChanged, this, &TextOptions::changed);
    connect(unit_, &QComboBox::currentIndexChanged, this, &TextOptions::changed);
    connect(align_, &QComboBox::currentIndexChanged, this, &TextOptions::changed);
}

TextStyle TextOptions::Style() const {
    TextStyle style;
    style.family = family_->currentFont().family().toStdString();
    // A point size goes through PointsToPixels, while a pixel size passes unchanged; for example,
    // 24 with px chosen gives 24.
    style.sizePixels = unit_->currentIndex() == kPixelsUnit ? size_->value() : PointsToPixels(size_->value());
    style.bold = bold_->isChecked();
    style.italic = italic_->isChecked();
    style.underline = underline_->isChecked();
    // The combo index is cast directly, so its entries Left, Centre, Right must stay in the order
    // of TextAlign's values.
    style.align = TextAlign(align_->currentIndex());
    style.antialias = antialias_->isChecked();
    return style;
}

// Kept out of TextStyle and asked for on its own.
bool TextOptions::FilledBox() const { return box_->isChecked(); }

}  // namespace dotsmith::ui
