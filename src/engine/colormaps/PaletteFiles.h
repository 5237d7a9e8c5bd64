#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Colour.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// A named list of colours, as palette files hold them.
struct Palette {
    std::string name;
    std::vector<Colour> colours;
};

// More colours than any palette file a person makes; a file claiming more is
// taken as damaged rather than shown as a grid of dots.
inline constexpr size_t kMaxPaletteColours = 4096;

// Reads a GIMP palette (.gpl), a JASC palette (.pal), a RIFF palette (.pal)
// or an Adobe colour table (.act). The kind is told by the content, an .act
// (which has no signature) by its extension and length. The name is the
// file's own where it gives one, else the file's name without its folder and
// extension. Throws Error naming the file and what is wrong with it; a file
// without a colour is refused too.
Palette ReadPaletteFile(const std::string& path);
// The same for bytes already read; fileName gives the fallback name and the
// extension.
Palette ParsePalette(std::span<const uint8_t> bytes, const std::string& fileName);

// The palette as a GIMP palette file's text.
std::string GimpPaletteText(const Palette& palette);
// Writes the palette as a GIMP palette, atomically. Throws Error.
void WriteGimpPalette(const std::string& path, const Palette& palette);

// The picture's colours, the most used first (equal counts by colour value),
// at most limit of them.
std::vector<Colour> MostUsedColours(const Bitmap& picture, size_t limit = 256);

}  // namespace dotsmith
