#pragma once
#include <QFileDialog>

namespace dotsmith::ui {

// Adds a pane to a file dialog that previews the picture under the cursor.
void AddPicturePreview(QFileDialog& dialog);

// Turns a filter of "description|*.a;*.b|..." pairs into the dialog's name
// filters, "description (*.a *.b)".
QStringList NameFilters(const std::string& filter);
// The open dialog's filters: every picture format we read.
QStringList OpenDialogFilters();

}  // namespace dotsmith::ui
