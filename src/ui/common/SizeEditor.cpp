/*
 * Builds width and height fields with unit boxes in a caller's grid; the two boxes are kept on the
 * same unit. unit_ records the unit the texts are in: FromPixels writes in it and ToPixels reads
 * in it, throwing Error on unparsable text. A unit change runs under RunGuarded and rewrites both
 * fields through pixels.
 */
#include "common/SizeEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "common/CommandGuard.h"
#include "core/Error.h"
#include "core/Units.h"

namespace dotsmith::ui {

namespace {
// Indices of "px" and "in." in each unit box; unit_ holds "px" or "in" instead.
constexpr int kPixelsEntry = 0;
constexpr int kInchesEntry = 1;
}  // namespace

// QString parsing uses the C locale: " 12 " gives 12, while "12.5", "1,000" and empty text throw.
int64_t ReadInteger(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) throw Error(QString("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

double ReadDecimal(const QString& text) {
    bool ok = false;
    // Read in the default locale, so it takes the decimal separator FromPixels writes.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) throw Error(QString("'%1' is not a valid floating point value").arg(text).toStdString());
    return value;
}

SizeEditor::SizeEditor(QGridLayout* grid, QWidget* dialog)
    : QObject(dialog),
      width_(new QLineEdit),
      height_(new QLineEdit),
      widthUnit_(new QComboBox),
      heightUnit_(new QComboBox) {
    width_->setObjectName("EdWidth");
    height_->setObjectName("EdHeight");
    widthUnit_->setObjectName("CmbMeasure01");
    heightUnit_->setObjectName("CmbMeasure02");
    grid->addWidget(new QLabel(tr("Width:")), 0, 0);
    grid->addWidget(width_, 0, 1);
    grid->addWidget(widthUnit_, 0, 2);
    grid->addWidget(new QLabel(tr("Height:")), 1, 0);
    grid->addWidget(height_, 1, 1);
    grid->addWidget(heightUnit_, 1, 2);
    // The keyboard goes through the two numbers before their units.
    QWidget::setTabOrder(width_, height_);
    QWidget::setTabOrder(height_, widthUnit_);
    QWidget::setTabOrder(widthUnit_, heightUnit_);
    for (QComboBox* unit : {widthUnit_, heightUnit_}) {
        unit->addItems({"px", "in."});
        unit->setCurrentIndex(kPixelsEntry);
        connect(unit, &QComboBox::currentIndexChanged, this,
                [this, unit, dialog] { RunGuarded(dialog, [&] { MeasureChange(unit); }); });
    }
}

QString SizeEditor::FromPixels(int64_t pixels) const {
    if (unit_ == "px") return QString::number(pixels);
    // The first character of the locale's decimal point, so the text reads back through
    // ReadDecimal.
    const QChar point = QLocale().decimalPoint().at(0);
    return QString::fromStdString(PixelsToInchesText(pixels, char(point.unicode())));
}

int64_t SizeEditor::ToPixels(const QString& text) const {
    return unit_ == "px" ? ReadInteger(text) : InchesToPixels(ReadDecimal(text));
}

void SizeEditor::Prefill(int width, int height) {
    width_->setText(FromPixels(width));
    height_->setText(FromPixels(height));
}

int64_t SizeEditor::WidthPixels() const { return ToPixels(width_->text()); }
int64_t SizeEditor::HeightPixels() const { return ToPixels(height_->text()); }

void SizeEditor::MeasureChange(QComboBox* changed) {
    QComboBox* other = changed == widthUnit_ ? heightUnit_ : widthUnit_;
    {
        // Blocked so the mirrored change does not emit currentIndexChanged and run MeasureChange
        // again.
        const QSignalBlocker quiet(other);
        other->setCurrentIndex(changed->currentIndex());
    }
    // Both boxes now agree. The text is converted only when the chosen unit differs from unit_, so
    // picking the current one changes nothing.
    const bool toInches = unit_ == "px" && widthUnit_->currentIndex() == kInchesEntry;
    const bool toPixels = unit_ == "in" && widthUnit_->currentIndex() == kPixelsEntry;
    if (!toInches && !toPixels) return;
    // Both are read before anything is written, so a bad entry changes nothing.
    const int64_t w = WidthPixels();
    const int64_t h = HeightPixels();
    // Switched between the reads, which need the old unit, and the writes, which need the new one.
    unit_ = toInches ? "in" : "px";
    width_->setText(FromPixels(w));
    height_->setText(FromPixels(h));
}

}  // namespace dotsmith::ui
