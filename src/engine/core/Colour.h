#pragma once
#include <cstdint>

namespace dotsmith {

// A colour value: red in the low byte, then green, then blue (0x00BBGGRR).
// Values with the top bit set name a system colour; resolve them with
// ColorToRGB before reading channels.
using Colour = uint32_t;

constexpr Colour kSystemColourFlag = 0x80000000u;
constexpr Colour kInvalidColour = 0xFFFFFFFFu;  // what Pixels() reads outside a bitmap (-1)

constexpr Colour RGB(int r, int g, int b) {
    return Colour(uint8_t(r)) | (Colour(uint8_t(g)) << 8) | (Colour(uint8_t(b)) << 16);
}

constexpr Colour kBlack = RGB(0, 0, 0);
constexpr Colour kWhite = RGB(255, 255, 255);

// Classic system colour indices, usable as kSystemColourFlag | index.
enum class SystemColour : uint8_t {
    ScrollBar = 0, Background = 1, ActiveCaption = 2, InactiveCaption = 3, Menu = 4,
    Window = 5, WindowFrame = 6, MenuText = 7, WindowText = 8, CaptionText = 9,
    ActiveBorder = 10, InactiveBorder = 11, AppWorkSpace = 12, Highlight = 13,
    HighlightText = 14, BtnFace = 15, BtnShadow = 16, GrayText = 17, BtnText = 18,
    InactiveCaptionText = 19, BtnHighlight = 20, Dark3D = 21, Light3D = 22,
    InfoText = 23, InfoBk = 24,
};

constexpr Colour SystemColourValue(SystemColour c) { return kSystemColourFlag | Colour(c); }

// Resolves a system colour to its red-green-blue value; plain colours lose any
// stray bits above blue.
Colour ColorToRGB(Colour c);

inline uint8_t RedOf(Colour c) { return uint8_t(ColorToRGB(c)); }
inline uint8_t GreenOf(Colour c) { return uint8_t(ColorToRGB(c) >> 8); }
inline uint8_t BlueOf(Colour c) { return uint8_t(ColorToRGB(c) >> 16); }

}  // namespace dotsmith
