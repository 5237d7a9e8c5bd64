/*
 * Turns a Colour that may name a system colour into a plain red-green-blue value, using a fixed
 * 25-entry table indexed by the low byte.
 */
#include "core/Colour.h"

#include <array>

namespace dotsmith {

namespace {
// A fixed light desktop palette: the engine has no window system to ask.
constexpr std::array<Colour, 25> kSystemPalette = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
    RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
    RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
    RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
    RGB(255, 255, 225),
};
}  // namespace

Colour ColorToRGB(Colour c) {
    if (c & kSystemColourFlag) {
        const Colour index = c & 0xFFu;
        // Indices past the table give black; e.g. kInvalidColour has the flag set and index 0xFF.
        return index < kSystemPalette.size() ? kSystemPalette[index] : kBlack;
    }
    // Plain colours keep only their low three bytes.
    return c & 0x00FFFFFFu;
}

}  // namespace dotsmith
