/*
 * Builds the OK and Cancel button box that dialogs share.
 */
#include "common/DialogButtons.h"

#include <QDialog>
#include <QPushButton>

namespace dotsmith::ui {

QDialogButtonBox* DialogButtons(QDialog* dialog, const QString& okCaption, const char* okName,
                                const char* cancelName, Qt::Orientation orientation) {
    // Created without a parent; it gets one when the caller adds it to the dialog's layout.
    auto* buttons = new QDialogButtonBox(orientation);
    QPushButton* ok = buttons->addButton(okCaption, QDialogButtonBox::AcceptRole);
    ok->setObjectName(okName);
    // Because OK is the default button, Enter presses it.
    ok->setDefault(true);
    buttons->addButton(QObject::tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(cancelName);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace dotsmith::ui
