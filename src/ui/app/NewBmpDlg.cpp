/*
 * Builds the new-painting dialog: a Properties group whose grid layout the SizeEditor fills with
 * its size fields, followed by the dialog's button row.
 */
#include "app/NewBmpDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "common/DialogButtons.h"

namespace dotsmith::ui {

TNewBmpDlg::TNewBmpDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("NewBmpDlg");
    setWindowTitle(tr("Create New Painting"));

    auto* properties = new QGroupBox(tr("Properties"));
    properties->setObjectName("GProperties");
    // The editor gets the group's grid to place its fields in, and the dialog as its parent.
    size_ = new SizeEditor(new QGridLayout(properties), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(properties);
    layout->addWidget(DialogButtons(this, tr("&OK"), "BtnOK", "BitBtn1"));
    resize(280, 127);
}

}  // namespace dotsmith::ui
