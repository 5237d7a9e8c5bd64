#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "core/Colour.h"

namespace dotsmith {

// A colour as people and scripts write it: "#RRGGBB" as on the web,
// "0xBBGGRR" (or a plain whole number) as the replay scripts and the colour
// values of the program hold it, or a name ("red", "White"). Nothing for
// anything else.
std::optional<Colour> ParseColour(std::string_view text);

struct NamedColour {
    std::string_view name;
    Colour colour;
};
// The names ParseColour knows, in lower case.
std::span<const NamedColour> ColourNames();

}  // namespace dotsmith
