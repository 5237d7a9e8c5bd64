#pragma once
#include <cstddef>
#include <optional>

#include "colormaps/PaletteFiles.h"

namespace dotsmith {

// How a palette's swatches are laid out in a picture: square cells in rows
// from the top-left, pitch pixels apart (a swatch and a one-pixel gutter,
// none when the swatches are single pixels), as large as all still fit.
struct SwatchGrid {
    int columns = 1;
    int pitch = 1;

    int Swatch() const { return pitch > 1 ? pitch - 1 : 1; }
};
SwatchGrid SwatchGridFor(size_t count, int width, int height);

// The palette drawn in a width x height picture of the background colour.
Bitmap DrawSwatches(const Palette& palette, int width, int height, Colour background);
// Which colour of a palette of count colours lies at (x, y); none on a gutter
// or past the last swatch.
std::optional<size_t> SwatchAt(size_t count, int width, int height, int x, int y);

}  // namespace dotsmith
