#pragma once
#include <QFileDialog>
#include <optional>

#include "formats/writers/PictureWriters.h"

namespace dotsmith::ui {

// Adds a pane to a file dialog that previews the picture under the cursor.
void AddPicturePreview(QFileDialog& dialog);

// Turns a filter of "description|*.a;*.b|..." pairs into the dialog's name
// filters, "description (*.a *.b)".
QStringList NameFilters(const std::string& filter);
// The open dialog's filters: every picture format we read.
QStringList OpenDialogFilters();
// The save dialog's filters: the listed rows of PictureWriters(), in order.
QStringList SaveDialogFilters();

// The settings of a save in writer's format. A format that takes a quality
// gets the one last used with it, remembered across sessions, and asks for
// it in a small dialog when none is remembered yet or when ask is set; empty
// when the user cancels that dialog.
std::optional<SaveOptions> ChooseSaveOptions(QWidget* parent, const PictureWriter& writer, bool ask);

}  // namespace dotsmith::ui
