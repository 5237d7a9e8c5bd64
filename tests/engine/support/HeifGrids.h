#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "support/EncodedPictures.h"

namespace dotsmith::testing {

// A HEIF file whose primary image is a grid of coded tiles, put together box
// by box around tiles libheif's encoder codes (libheif of Debian 12 writes
// no grids itself). The grid's description says its whole is width x
// height; its 'ispe' may declare another size, as hostile files do.
struct HeifGridShape {
    int columns = 1;
    int rows = 1;
    int width = 0;   // of the whole, as the grid's description gives it
    int height = 0;
    int declaredWidth = 0;  // as the grid's 'ispe' gives it; 0: the whole's
    int declaredHeight = 0;
};

// tiles are the distinct tiles, all of one size; tileAt(column, row) picks
// the one shown at each place of the grid.
std::vector<uint8_t> EncodeHeicGrid(const std::vector<RgbaPicture>& tiles, const HeifGridShape& shape,
                                    const std::function<size_t(int column, int row)>& tileAt);

}  // namespace dotsmith::testing
