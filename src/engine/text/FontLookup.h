#pragma once
#include <string>
#include <vector>

namespace dotsmith {

// A font file and the face within it.
struct FontFile {
    std::string path;
    int index = 0;
    friend bool operator==(const FontFile&, const FontFile&) = default;
};

// The system's font of that family in that weight and slant, found through
// fontconfig. Throws Error naming the families that come close when no font
// of the family is installed.
FontFile FindFont(const std::string& family, bool bold, bool italic);
// A font with a glyph for the character, preferring outlines to coloured
// bitmaps; nullopt-like empty path when the system has none.
FontFile FindFontFor(char32_t character, bool bold, bool italic);
// The families of the system's fonts, sorted, each once.
std::vector<std::string> FontFamilies();

}  // namespace dotsmith
