#pragma once
#include <QWidget>

#include "text/TextRender.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QSpinBox;

namespace dotsmith::ui {

// The text tool's part of Tool Options: font, size in points or pixels,
// bold, italic, underline, alignment, antialiasing and a filled box.
class TextOptions : public QWidget {
    Q_OBJECT
public:
    explicit TextOptions(QWidget* parent = nullptr);

    TextStyle Style() const;
    bool FilledBox() const;

signals:
    // Any option changed: an open text box takes the new style.
    void changed();

private:
    QFontComboBox* family_;
    QSpinBox* size_;
    QComboBox* unit_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QCheckBox* underline_;
    QComboBox* align_;
    QCheckBox* antialias_;
    QCheckBox* box_;
};

}  // namespace dotsmith::ui
