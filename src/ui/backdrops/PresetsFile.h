#pragma once
#include <QString>

namespace dotsmith::ui {

// Where the backdrop presets are read from and where changes to them go.
// The file in the folder the program was started from comes first; a
// program started from a launcher has none there, and reads the user's own
// file in the application data folder, or starts it from the presets
// installed with the program. Changes never go to the installed file.
struct PresetsPlace {
    QString read;   // empty when there is nothing to read
    QString write;
};

// The presets installed with the program, found beside its executable.
QString InstalledPresetsFile();

PresetsPlace FindPresetsFile(const QString& installed = InstalledPresetsFile());

}  // namespace dotsmith::ui
