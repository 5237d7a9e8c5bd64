#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

// Dr. Halo CUT: run-length rows of 8-bit indices. The colours live in a
// separate palette file; without one the indices are shown as greys.
bool LooksLikeCut(std::span<const uint8_t> bytes);
// How many leading bytes LooksLikeCut reads, told from those read so far.
size_t LooksLikeCutReads(std::span<const uint8_t> start);
Bitmap ReadCut(std::span<const uint8_t> bytes, const Palette& palette);
PictureSize ReadCutSize(std::span<const uint8_t> bytes);
// Reads the .pal file beside a CUT file: the same name with the extension
// ".pal". Returns an empty palette when there is none.
Palette ReadCutPaletteBeside(const std::string& cutPath);
Palette ReadHaloPalette(std::span<const uint8_t> bytes);

}  // namespace dotsmith
