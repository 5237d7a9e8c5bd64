#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "colormaps/PaletteFiles.h"

namespace dotsmith::ui {

// The palettes the colour map offers after its maps: read from palette files
// and remembered between runs by their paths.
class PaletteShelf {
public:
    // The palettes of the last run; a file that no longer reads is dropped.
    PaletteShelf();

    const std::vector<Palette>& Palettes() const { return palettes_; }
    // Reads the file and keeps its palette (once: a file loaded again
    // replaces its palette); the index of the palette. Throws Error.
    size_t Load(const QString& path);

private:
    void Remember() const;

    std::vector<Palette> palettes_;
    QStringList paths_;  // one for each palette
};

}  // namespace dotsmith::ui
