#include "common/SizeEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include "core/Error.h"
#include "core/Units.h"

namespace dotsmith::ui {

namespace {
constexpr int kPixelsEntry = 0;
constexpr int kInchesEntry = 1;
}  // namespace

int64_t ReadInteger(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) throw Error(QString("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

double ReadDecimal(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) throw Error(QString("'%1' is not a valid floating point value").arg(text).toStdString());
    return value;
}

SizeEditor::SizeEditor(QLineEdit* width, QLineEdit* height, QComboBox* widthUnit,
                       QComboBox* heightUnit, QObject* parent)
    : QObject(parent), width_(width), height_(height), widthUnit_(widthUnit), heightUnit_(heightUnit) {
    for (QComboBox* unit : {widthUnit_, heightUnit_}) {
        unit->addItems({"px", "in."});
        unit->setCurrentIndex(kPixelsEntry);
    }
}

QString SizeEditor::FromPixels(int64_t pixels) const {
    if (unit_ == "px") return QString::number(pixels);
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
        const QSignalBlocker quiet(other);
        other->setCurrentIndex(changed->currentIndex());
    }
    const bool toInches = unit_ == "px" && widthUnit_->currentIndex() == kInchesEntry;
    const bool toPixels = unit_ == "in" && widthUnit_->currentIndex() == kPixelsEntry;
    if (!toInches && !toPixels) return;
    // Both are read before anything is written, so a bad entry changes nothing.
    const int64_t w = WidthPixels();
    const int64_t h = HeightPixels();
    unit_ = toInches ? "in" : "px";
    width_->setText(FromPixels(w));
    height_->setText(FromPixels(h));
}

}  // namespace dotsmith::ui
