/*
 * Keeps loaded palettes and their absolute file paths in two parallel lists. It saves the paths to
 * QSettings on each load so that the next run can read them back.
 */
#include "toolwindows/PaletteShelf.h"

#include <QFileInfo>
#include <QSettings>

#include "core/Error.h"

namespace dotsmith::ui {

namespace {
constexpr const char* kPalettesKey = "ColorMap/palettes";
}  // namespace

PaletteShelf::PaletteShelf() {
    // A file that fails to read is skipped; because the paths are saved again only on the next
    // Load, it leaves the settings then.
    for (const QString& path : QSettings().value(kPalettesKey).toStringList()) {
        try {
            palettes_.push_back(ReadPaletteFile(path.toStdString()));
            paths_.append(path);
        } catch (const Error&) {
            // Moved or deleted since: offered no more.
        }
    }
}

size_t PaletteShelf::Load(const QString& path) {
    Palette palette = ReadPaletteFile(path.toStdString());
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // An unknown path gives indexOf -1, which as size_t exceeds every index and so appends.
    size_t index = size_t(paths_.indexOf(absolute));
    if (index >= palettes_.size()) {
        index = palettes_.size();
        palettes_.push_back(std::move(palette));
        paths_.append(absolute);
    } else {
        palettes_[index] = std::move(palette);
    }
    Remember();
    return index;
}

void PaletteShelf::Remember() const { QSettings().setValue(kPalettesKey, paths_); }

}  // namespace dotsmith::ui
