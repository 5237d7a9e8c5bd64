#pragma once
#include <map>
#include <string>
#include <vector>

#include "surface/Bitmap.h"

namespace dotsmith::testing {

// A bitmap as rows of text, one character a pixel: '.' white, '#' black,
// the legend's character for other colours and '?' for any colour left.
inline std::vector<std::string> PixelArt(const Bitmap& b, const std::map<Colour, char>& legend = {}) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            const Colour c = b.Pixel(x, y);
            const auto named = legend.find(c);
            row += named != legend.end() ? named->second : c == kWhite ? '.' : c == kBlack ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace dotsmith::testing
