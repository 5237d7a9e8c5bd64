/*
 * Turns the words of a command line into checked values, and reports any bad word as a UsageError
 * carrying the message main shows. ParseArgs splits the words into positional ones and options.
 * IntegerOption and ColourOption then read one named option from the result, and return the
 * fallback when it is absent. ParsePictureSize reads a size word through the same ParseInteger.
 */
#include "CliArguments.h"

#include <algorithm>
#include <charconv>

#include "core/ColourText.h"
#include "surface/Bitmap.h"

namespace dotsmith::cli {

std::optional<int> ParseInteger(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // from_chars accepts a leading minus but not a plus and stops at the first non-digit, so
    // "12px" fails on stop != end, "+3" fails with an error, and a number too large for int gives
    // result_out_of_range.
    if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
    return value;
}

PictureSize ParsePictureSize(const std::string& text) {
    // Without an 'x', substr(0, npos) takes the whole text as the width and the height stays
    // empty, so "640" is refused; "640x480x2" fails because "480x2" does not parse.
    const size_t cross = text.find('x');
    const std::optional<int> width = ParseInteger(text.substr(0, cross));
    const std::optional<int> height =
        cross == std::string::npos ? std::nullopt : ParseInteger(text.substr(cross + 1));
    if (!width || !height || *width < 1 || *height < 1) {
        throw UsageError{"the size must be WIDTHxHEIGHT in pixels, such as 640x480, not \"" + text + "\""};
    }
    CheckPictureSize(*width, *height);
    return {*width, *height};
}

ParsedArgs ParseArgs(Args args, const std::vector<std::string_view>& valueOptions,
                     const std::vector<std::string_view>& flags) {
    const auto listed = [](const std::vector<std::string_view>& names, const std::string& arg) {
        return std::find(names.begin(), names.end(), arg) != names.end();
    };
    ParsedArgs parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" or a short word such as "-h" is positional; only words that open with two
        // dashes are options.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(arg);
        } else if (listed(flags, arg)) {
            parsed.options[arg] = "";
        } else if (!listed(valueOptions, arg)) {
            throw UsageError{"unknown option " + arg};
        } else if (i + 1 == args.size()) {
            throw UsageError{arg + " needs a value"};
        } else {
            // A repeated option keeps its last value, and the word after it is taken as the value
            // even when it starts with "--".
            parsed.options[arg] = args[++i];
        }
    }
    return parsed;
}

int IntegerOption(const ParsedArgs& parsed, const std::string& name, int fallback, int low, int high) {
    const auto found = parsed.options.find(name);
    if (found == parsed.options.end()) return fallback;
    const std::optional<int> value = ParseInteger(found->second);
    if (!value) throw UsageError{name + " expects a whole number, not \"" + found->second + "\""};
    if (*value < low || *value > high) {
        throw UsageError{name + " must lie between " + std::to_string(low) + " and " + std::to_string(high)};
    }
    return *value;
}

Colour ColourOption(const ParsedArgs& parsed, const std::string& name, Colour fallback) {
    const auto found = parsed.options.find(name);
    if (found == parsed.options.end()) return fallback;
    const std::optional<Colour> colour = ParseColour(found->second);
    if (!colour) {
        throw UsageError{name + " expects a colour such as #FF8000, 0x0080FF or red, not \"" + found->second + "\""};
    }
    return *colour;
}

}  // namespace dotsmith::cli
