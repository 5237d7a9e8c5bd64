#pragma once
#include <QObject>
#include <QString>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace dotsmith::ui {

// A width and a height typed in pixels or inches, each with a unit drop-down
// ("px", "in."). The two drop-downs always show the same unit; changing it
// converts what the edits hold. Used by the new-painting and resize dialogs.
class SizeEditor : public QObject {
    Q_OBJECT
public:
    // Lays out "Width:" and "Height:" rows (EdWidth, CmbMeasure01, EdHeight,
    // CmbMeasure02) on grid; a conversion error is shown over dialog.
    SizeEditor(QGridLayout* grid, QWidget* dialog);

    QLineEdit* WidthEdit() const { return width_; }
    QLineEdit* HeightEdit() const { return height_; }

    // "px" or "in": the unit the edits are expressed in.
    const QString& Unit() const { return unit_; }
    // Writes a size in pixels into the edits, in the current unit.
    void Prefill(int width, int height);
    // The typed width or height in pixels; throws Error with the conversion
    // message when the text is not a number in the current unit.
    int64_t WidthPixels() const;
    int64_t HeightPixels() const;

    // Bound to both drop-downs: keeps them in step and converts the edits.
    void MeasureChange(QComboBox* changed);

private:
    int64_t ToPixels(const QString& text) const;
    QString FromPixels(int64_t pixels) const;

    QLineEdit* width_;
    QLineEdit* height_;
    QComboBox* widthUnit_;
    QComboBox* heightUnit_;
    QString unit_ = "px";
};

// The text of a whole number, or an Error "'text' is not a valid integer value".
int64_t ReadInteger(const QString& text);
// A decimal in the user's locale, or an Error "'text' is not a valid floating point value".
double ReadDecimal(const QString& text);

}  // namespace dotsmith::ui
