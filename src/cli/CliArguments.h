#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CliCommand.h"
#include "core/Colour.h"

namespace dotsmith::cli {

// Argument texts every command reads the same way.

// A whole number written in full ("12", "-3"), or nothing.
std::optional<int> ParseInteger(const std::string& text);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// "WIDTHxHEIGHT" in pixels, each at least 1 and together a picture we can
// hold; otherwise a UsageError (or the size check's Error).
PictureSize ParsePictureSize(const std::string& text);

// A command line split into its words and its options.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // "--ebar" -> "40"; a flag maps to ""

    bool Has(const std::string& option) const { return options.contains(option); }
};

// Options in valueOptions take the next word as their value; flags stand
// alone. Any other word starting with "--" is a UsageError.
ParsedArgs ParseArgs(Args args, const std::vector<std::string_view>& valueOptions,
                     const std::vector<std::string_view>& flags = {});

// The option's whole number within [low, high], or fallback when it is absent.
int IntegerOption(const ParsedArgs& parsed, const std::string& name, int fallback, int low, int high);

// The option's colour, written as ParseColour reads it, or fallback when it is absent.
Colour ColourOption(const ParsedArgs& parsed, const std::string& name, Colour fallback);

}  // namespace dotsmith::cli
