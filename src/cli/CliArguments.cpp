#include "CliArguments.h"

#include <charconv>

#include "CliCommand.h"
#include "surface/Bitmap.h"

namespace dotsmith::cli {

std::optional<int> ParseInteger(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
    return value;
}

PictureSize ParsePictureSize(const std::string& text) {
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

}  // namespace dotsmith::cli
