#pragma once
#include <QDialog>

class QComboBox;
class QSpinBox;

namespace dotsmith::ui {

// The print dialog: a printer from those installed when it was made, and a
// number of copies. Made once and kept between uses.
class TPrintDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintDlg(QWidget* parent = nullptr);

    // The chosen printer's name; empty for the default printer (text typed
    // that names no entry).
    QString PrinterName() const;
    int Copies() const;
    QComboBox* Printers() const { return printers_; }
    QSpinBox* CopiesEdit() const { return copies_; }

private:
    QComboBox* printers_;
    QSpinBox* copies_;
};

}  // namespace dotsmith::ui
