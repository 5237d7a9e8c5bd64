/*
 * Builds evenly spaced grey colour tables and looks up table entries, failing the load when an
 * index lies past the table.
 */
#include "formats/classic/Palette.h"

#include "formats/registry/ByteReader.h"

namespace dotsmith {

Palette GreyPalette(int entries) {
    Palette palette(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        // Rounded to nearest, so 4 entries give 0, 85, 170 and 255, and a single entry is black.
        const int grey = entries > 1 ? (i * 255 + (entries - 1) / 2) / (entries - 1) : 0;
        palette[size_t(i)] = RGB(grey, grey, grey);
    }
    return palette;
}

Colour PaletteEntry(const Palette& palette, unsigned index, const std::string& format) {
    if (index >= palette.size()) FailLoad(format, "a pixel refers to a colour past the colour table");
    return palette[index];
}

}  // namespace dotsmith
