#pragma once
#include <cstdint>
#include <vector>

#include "surface/Bitmap.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

// A picture as indices into a colour table of at most 256 entries.
struct IndexedPicture {
    Palette palette;
    std::vector<uint8_t> indices;  // width * height, rows top first
};

// Reduces a picture to at most 256 colours. A picture that has no more keeps
// them exactly; others get a variance-minimising palette (Wu's method) and
// Floyd-Steinberg error diffusion, so smooth gradients show no bands.
IndexedPicture QuantizeTo256(const Bitmap& picture);

}  // namespace dotsmith
