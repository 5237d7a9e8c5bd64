#pragma once
#include <QDialog>

#include "common/SizeEditor.h"

class QLineEdit;

namespace dotsmith::ui {

// The new-painting dialog: width and height in pixels or inches. Made once
// and kept, so its values and unit stay between uses.
class TNewBmpDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNewBmpDlg(QWidget* parent = nullptr);

    SizeEditor& Size() { return *size_; }
    QLineEdit* EdWidth() const { return size_->WidthEdit(); }
    QLineEdit* EdHeight() const { return size_->HeightEdit(); }

private:
    SizeEditor* size_;
};

}  // namespace dotsmith::ui
