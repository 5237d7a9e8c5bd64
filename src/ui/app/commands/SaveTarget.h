#pragma once
#include <QString>
#include <optional>

#include "formats/writers/PictureWriters.h"

class QWidget;

namespace dotsmith::ui {

// Where Save As writes and in which format: the format named by the
// extension typed where the dialog lists it, else the chosen entry's, whose
// first extension then replaces (or gives) the name's.
struct SaveTarget {
    QString path;
    const PictureWriter* writer;
};

// The save dialog, opened on the entry of the painting's own format (the
// first one for a new painting) and in its folder where that still exists;
// empty when the user cancels it.
std::optional<SaveTarget> AskSaveTarget(QWidget* parent, const QString& documentName, bool named);

// Whether the folder path's file would go into still exists.
bool FolderExists(const QString& path);

}  // namespace dotsmith::ui
