#pragma once
#include <QDialogButtonBox>

class QDialog;

namespace dotsmith::ui {

// An OK button (the default) and a Cancel button that close dialog with
// their results; the names are the buttons' object names.
QDialogButtonBox* DialogButtons(QDialog* dialog, const QString& okCaption, const char* okName,
                                const char* cancelName, Qt::Orientation orientation = Qt::Horizontal);

}  // namespace dotsmith::ui
