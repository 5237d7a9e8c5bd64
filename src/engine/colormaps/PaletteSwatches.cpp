/*
 * Lays a palette out as a grid of square swatches, draws it, and maps a point back to a swatch
 * index. DrawSwatches and SwatchAt both get the grid from SwatchGridFor, so they agree when given
 * the same count, width and height.
 */
#include "colormaps/PaletteSwatches.h"

#include <algorithm>

namespace dotsmith {

SwatchGrid SwatchGridFor(size_t count, int width, int height) {
    // Tries each pitch from the largest down. E.g. 16 colours in 64x64: pitch 16 gives 4 columns
    // and 4 rows, exactly 64 high, so each swatch is 15 pixels.
    for (int pitch = std::min(width, height); pitch >= 2; --pitch) {
        const int columns = width / pitch;
        const size_t rows = (count + size_t(columns) - 1) / size_t(columns);
        if (rows * size_t(pitch) <= size_t(height)) return {columns, pitch};
    }
    // When not even pitch 2 fits, single pixels run across the full width.
    return {std::max(width, 1), 1};
}

Bitmap DrawSwatches(const Palette& palette, int width, int height, Colour background) {
    Bitmap picture;
    picture.SetSize(width, height, background);
    const SwatchGrid grid = SwatchGridFor(palette.colours.size(), width, height);
    for (size_t i = 0; i < palette.colours.size(); ++i) {
        const int left = int(i % size_t(grid.columns)) * grid.pitch;
        const int top = int(i / size_t(grid.columns)) * grid.pitch;
        for (int y = top; y < std::min(top + grid.Swatch(), height); ++y)
            for (int x = left; x < std::min(left + grid.Swatch(), width); ++x) picture.SetPixel(x, y, palette.colours[i]);
    }
    picture.SetModified(false);
    return picture;
}

std::optional<size_t> SwatchAt(size_t count, int width, int height, int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    const SwatchGrid grid = SwatchGridFor(count, width, height);
    // A point in the one-pixel gutter after a swatch gives nothing.
    if (x % grid.pitch >= grid.Swatch() || y % grid.pitch >= grid.Swatch()) return std::nullopt;
    const int column = x / grid.pitch;
    if (column >= grid.columns) return std::nullopt;
    const size_t index = size_t(y / grid.pitch) * size_t(grid.columns) + size_t(column);
    return index < count ? std::optional(index) : std::nullopt;
}

}  // namespace dotsmith
