/*
 * Parses colours typed as text into a Colour and lists the known names. The text may be web
 * notation, a raw program value in hex or decimal, or a name. Every numeric form passes through
 * ParseChannels, which caps values at 0xFFFFFF, so a parsed colour never carries the system-colour
 * flag.
 */
#include "core/ColourText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace dotsmith {

namespace {

// The sixteen colours every web page knows by name, and the other spellings
// of three of them.
constexpr std::array kNames = {
    NamedColour{"black", RGB(0, 0, 0)},         NamedColour{"silver", RGB(192, 192, 192)},
    NamedColour{"gray", RGB(128, 128, 128)},    NamedColour{"grey", RGB(128, 128, 128)},
    NamedColour{"white", RGB(255, 255, 255)},   NamedColour{"maroon", RGB(128, 0, 0)},
    NamedColour{"red", RGB(255, 0, 0)},         NamedColour{"purple", RGB(128, 0, 128)},
    NamedColour{"fuchsia", RGB(255, 0, 255)},   NamedColour{"magenta", RGB(255, 0, 255)},
    NamedColour{"green", RGB(0, 128, 0)},       NamedColour{"lime", RGB(0, 255, 0)},
    NamedColour{"olive", RGB(128, 128, 0)},     NamedColour{"yellow", RGB(255, 255, 0)},
    NamedColour{"navy", RGB(0, 0, 128)},        NamedColour{"blue", RGB(0, 0, 255)},
    NamedColour{"teal", RGB(0, 128, 128)},      NamedColour{"aqua", RGB(0, 255, 255)},
    NamedColour{"cyan", RGB(0, 255, 255)},
};

// The whole of digits as a number of that base up to 0xFFFFFF.
std::optional<uint32_t> ParseChannels(std::string_view digits, int base) {
    uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, problem] = std::from_chars(digits.data(), end, value, base);
    // An empty string, a sign or stray character, and an overflow of uint32_t all fail.
    if (digits.empty() || problem != std::errc() || stop != end || value > 0xFFFFFF) return std::nullopt;
    return value;
}

bool SameLetters(std::string_view a, std::string_view b) {
    // Folds ASCII capitals only.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

}  // namespace

std::optional<Colour> ParseColour(std::string_view text) {
    if (text.starts_with('#')) {
        // Exactly six digits must follow '#', so "#fff" is refused.
        if (text.size() != 7) return std::nullopt;
        const std::optional<uint32_t> rgb = ParseChannels(text.substr(1), 16);
        if (!rgb) return std::nullopt;
        // The web order puts red first while Colour keeps red in the low byte, so the parts are
        // swapped: "#FF8000" gives 0x0080FF.
        return RGB(int(*rgb >> 16), int(*rgb >> 8), int(*rgb));
    }
    // Taken as the stored value with no swap, so "0xFF" is red.
    if (text.starts_with("0x") || text.starts_with("0X")) return ParseChannels(text.substr(2), 16);
    // A leading digit means decimal, so "255" is red too.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') return ParseChannels(text, 10);
    for (const NamedColour& named : kNames) {
        if (SameLetters(named.name, text)) return named.colour;
    }
    return std::nullopt;
}

std::span<const NamedColour> ColourNames() { return kNames; }

}  // namespace dotsmith
