#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "formats/registry/PictureSize.h"

namespace dotsmith {

// A picture made of a grid of coded tiles: the size the grid's description
// gives the whole (what a decoder allocates) and the size of one tile.
struct HeifGrid {
    PictureSize whole;
    PictureSize tile;
};

// The grid the primary image of a HEIF file is made of, read from the
// file's boxes without decoding anything; nothing when the primary image is
// no grid. Throws Error when the boxes describing the grid are damaged.
std::optional<HeifGrid> ReadPrimaryGrid(std::span<const uint8_t> bytes);

}  // namespace dotsmith
