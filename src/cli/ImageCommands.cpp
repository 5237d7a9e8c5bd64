// dotsmith-cli flip, rotate, resize and stretch: the Image menu's commands of
// the window, run on picture files through the same engine calls.
#include <array>
#include <string>
#include <string_view>

#include "CliArguments.h"
#include "CliCommands.h"
#include "ManyPictures.h"
#include "canvas/PaintingCommands.h"
#include "surface/Surface.h"

namespace dotsmith::cli {

namespace {

struct OperationName {
    std::string_view word;       // as the command line writes it
    std::string_view operation;  // as the flip/rotate dialog holds it
};

constexpr std::array kFlips = {OperationName{"horizontal", "fliphoriz"}, OperationName{"vertical", "flipvert"}};
constexpr std::array kAngles = {OperationName{"90", "rot90"}, OperationName{"180", "rot180"},
                                OperationName{"270", "rot270"}};

template <size_t Count>
std::string_view DialogOperation(const std::array<OperationName, Count>& names, const ParsedArgs& parsed,
                                 std::string_view what) {
    if (parsed.positional.empty()) throw UsageError{"expects " + std::string(what) + ", IN and OUT"};
    std::string choices;
    for (const OperationName& name : names) {
        if (name.word == parsed.positional[0]) return name.operation;
        choices += (choices.empty() ? "" : ", ") + std::string(name.word);
    }
    throw UsageError{std::string(what) + " is one of " + choices + ", not \"" + parsed.positional[0] + "\""};
}

int RunFlipOrRotate(std::string_view command, const ParsedArgs& parsed, std::string_view operation) {
    const TkryPaintFX paintFX;
    return RunOnPictures(command, parsed, 1, [&paintFX, operation](Bitmap picture) {
        return FlippedOrRotated(paintFX, std::move(picture), operation);
    });
}

PictureSize NewSize(const ParsedArgs& parsed) {
    if (parsed.positional.empty()) throw UsageError{"expects WxH, IN and OUT"};
    return ParsePictureSize(parsed.positional[0]);
}

}  // namespace

int RunFlip(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args);
    return RunFlipOrRotate("flip", parsed, DialogOperation(kFlips, parsed, "the direction"));
}

int RunRotate(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args);
    return RunFlipOrRotate("rotate", parsed, DialogOperation(kAngles, parsed, "the angle"));
}

// The window's painting starts with a transparent fill, so the area a resize
// adds keeps the white of a new bitmap; --fill paints it as the window's
// brush of that colour does.
int RunResize(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args, {"--fill"});
    const PictureSize size = NewSize(parsed);
    const bool filled = parsed.Has("--fill");
    const Colour fill = ColourOption(parsed, "--fill", kWhite);
    return RunOnPictures("resize", parsed, 1, [size, filled, fill](Bitmap picture) {
        Surface surface(picture);
        if (filled) {
            surface.SetBrushColor(fill);
        } else {
            surface.SetBrushStyle(BrushStyle::Clear);
        }
        surface.SetSize(size.width, size.height);
        return picture;
    });
}

int RunStretch(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args);
    const PictureSize size = NewSize(parsed);
    return RunOnPictures("stretch", parsed, 1,
                         [size](const Bitmap& picture) { return Stretched(picture, size.width, size.height); });
}

}  // namespace dotsmith::cli
