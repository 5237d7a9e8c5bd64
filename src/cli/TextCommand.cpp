// dotsmith-cli text: a caption or a watermark drawn on pictures, laid out and
// drawn by the same engine calls as the window's text tool.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "CliArguments.h"
#include "CliCommands.h"
#include "ManyPictures.h"
#include "text/TextRender.h"

namespace dotsmith::cli {

namespace {

// Where a gravity puts the text: 0 at the left or top, 1 in the middle, 2 at the right or bottom.
struct Gravity {
    std::string_view name;
    int across;
    int down;
};

constexpr std::array kGravities = {
    Gravity{"north-west", 0, 0}, Gravity{"north", 1, 0},  Gravity{"north-east", 2, 0},
    Gravity{"west", 0, 1},       Gravity{"centre", 1, 1}, Gravity{"center", 1, 1},
    Gravity{"east", 2, 1},       Gravity{"south-west", 0, 2}, Gravity{"south", 1, 2},
    Gravity{"south-east", 2, 2},
};

const Gravity& FindGravity(const std::string& name) {
    std::string names;
    for (const Gravity& gravity : kGravities) {
        if (gravity.name == name) return gravity;
        names += (names.empty() ? "" : ", ") + std::string(gravity.name);
    }
    throw UsageError{"--gravity is one of " + names + ", not \"" + name + "\""};
}

Point ParseAt(const std::string& text) {
    const size_t comma = text.find(',');
    const std::optional<int> x = comma == std::string::npos ? std::nullopt : ParseInteger(text.substr(0, comma));
    const std::optional<int> y = comma == std::string::npos ? std::nullopt : ParseInteger(text.substr(comma + 1));
    if (!x || !y) throw UsageError{"--at expects X,Y, not \"" + text + "\""};
    return {*x, *y};
}

// Where the layout box's top-left corner goes on a picture of that size.
Point Placement(const ParsedArgs& parsed, const TextImage& text, int width, int height) {
    if (parsed.Has("--at")) return ParseAt(parsed.options.at("--at"));
    const Gravity& gravity = FindGravity(parsed.Has("--gravity") ? parsed.options.at("--gravity") : "north-west");
    const int margin = IntegerOption(parsed, "--margin", 10, 0, 100000);
    const int boxWidth = text.layoutBox.Width(), boxHeight = text.layoutBox.Height();
    const auto along = [margin](int where, int space, int size) {
        return where == 0 ? margin : where == 1 ? (space - size) / 2 : space - size - margin;
    };
    return {along(gravity.across, width, boxWidth), along(gravity.down, height, boxHeight)};
}

}  // namespace

int RunText(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args, {"--font", "--size", "--colour", "--at", "--gravity", "--margin", "--box"},
                                               {"--bold", "--italic", "--underline", "--no-antialias"});
    if (parsed.positional.empty()) throw UsageError{"expects TEXT, IN and OUT"};
    if (parsed.Has("--at") && parsed.Has("--gravity")) throw UsageError{"--at and --gravity each place the text; give one"};
    TextStyle style;
    if (parsed.Has("--font")) style.family = parsed.options.at("--font");
    style.sizePixels = IntegerOption(parsed, "--size", 24, 1, 4000);
    style.bold = parsed.Has("--bold");
    style.italic = parsed.Has("--italic");
    style.underline = parsed.Has("--underline");
    style.antialias = !parsed.Has("--no-antialias");
    const Colour colour = ColourOption(parsed, "--colour", kBlack);
    const std::optional<Colour> box =
        parsed.Has("--box") ? std::optional<Colour>(ColourOption(parsed, "--box", kWhite)) : std::nullopt;
    // Drawn once: every picture gets the same letters, placed for its size.
    const TextImage text = TextRenderer(style).Render(parsed.positional[0]);
    Placement(parsed, text, 0, 0);  // a placement that does not parse stops before any file is read
    return RunOnPictures("text", parsed, 1, [&parsed, &text, colour, box](Bitmap picture) {
        DrawTextImage(picture, Placement(parsed, text, picture.Width(), picture.Height()), text, colour, box);
        return picture;
    });
}

}  // namespace dotsmith::cli
