/*
 * Builds the print dialog from an editable list of installed printers and a copies spin box, and
 * reads the user's choice back. Only text that matches an entry in the list counts as a printer
 * name.
 */
#include "app/PrintDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/DialogButtons.h"

namespace dotsmith::ui {

TPrintDlg::TPrintDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("PrintDlg");
    setWindowTitle(tr("Print"));

    printers_ = new QComboBox;
    printers_->setObjectName("Printers");
    // Editable, but with NoInsert, so typed text never becomes a new entry.
    printers_->setEditable(true);
    printers_->setInsertPolicy(QComboBox::NoInsert);
    printers_->setMinimumWidth(145);
    printers_->addItems(QPrinterInfo::availablePrinterNames());
    // Picks the first printer, or no entry (-1) when none are installed.
    printers_->setCurrentIndex(printers_->count() > 0 ? 0 : -1);

    copies_ = new QSpinBox;
    copies_->setObjectName("Copies");
    // The range allows 0 copies; the initial value is 1.
    copies_->setRange(0, 100);
    copies_->setValue(1);

    auto* properties = new QGroupBox(tr("Properties"));
    properties->setObjectName("GroupBox1");
    auto* form = new QFormLayout(properties);
    form->addRow(tr("Print From:"), printers_);
    form->addRow(tr("Copies:"), copies_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(properties);
    layout->addWidget(DialogButtons(this, tr("OK"), "mbPrint", "mbCancel"));
    resize(266, 154);
}

QString TPrintDlg::PrinterName() const {
    const int index = printers_->currentIndex();
    // The current index can keep pointing at the last chosen entry while the edit field shows
    // other typed text. Comparing the two catches this, so typed text such as "lab2" that names no
    // entry gives an empty name.
    if (index < 0 || printers_->currentText() != printers_->itemText(index)) return {};
    return printers_->itemText(index);
}

int TPrintDlg::Copies() const { return copies_->value(); }

}  // namespace dotsmith::ui
