// dotsmith-cli crop and autocrop: the Select menu's Crop to Selection with a
// rectangle, and Autocrop, run on picture files.
#include <optional>
#include <string>

#include "CliArguments.h"
#include "CliCommands.h"
#include "ManyPictures.h"
#include "selection/SelectionEdits.h"

namespace dotsmith::cli {

namespace {

// Reads positional[index] as a whole number of at least low, or throws a UsageError that names the
// word. For example, W given as "0" yields: W expects a whole number of at least 1, not "0".
int CropNumber(const ParsedArgs& parsed, size_t index, const char* name, int low) {
    const std::optional<int> value = ParseInteger(parsed.positional[index]);
    if (!value || *value < low) {
        throw UsageError{std::string(name) + " expects a whole number of at least " + std::to_string(low) + ", not \"" +
                         parsed.positional[index] + "\""};
    }
    return *value;
}

}  // namespace

int RunCrop(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args);
    // This is checked before CropNumber indexes positional[0] to positional[3], which the indexing
    // requires. The inputs and outputs follow as word 4 onward.
    if (parsed.positional.size() < 4) throw UsageError{"expects X Y W H, IN and OUT"};
    const int x = CropNumber(parsed, 0, "X", 0);
    const int y = CropNumber(parsed, 1, "Y", 0);
    const int width = CropNumber(parsed, 2, "W", 1);
    const int height = CropNumber(parsed, 3, "H", 1);
    // The Rect holds right and bottom edges, not a size. The sum is taken in 64 bits and clamped,
    // so X 2000000000 with W 500000000 gives a right edge of 2147483647 instead of overflowing.
    const Rect area{x, y, int(std::min<int64_t>(int64_t(x) + width, INT32_MAX)), int(std::min<int64_t>(int64_t(y) + height, INT32_MAX))};
    return RunOnPictures("crop", parsed, 4, [area](Bitmap picture) {
        CropPicture(picture, area);
        return picture;
    });
}

int RunAutocrop(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args, {"--colour", "--fuzz"});
    // Without --colour the border stays nullopt. The kWhite default is never used, because the
    // option is only read when it is present.
    const std::optional<Colour> border =
        parsed.Has("--colour") ? std::optional<Colour>(ColourOption(parsed, "--colour", kWhite)) : std::nullopt;
    const int fuzz = IntegerOption(parsed, "--fuzz", 0, 0, 255);
    return RunOnPictures("autocrop", parsed, 0, [border, fuzz](Bitmap picture) {
        // The area is found per picture inside the work, because it depends on each picture's
        // pixels.
        CropPicture(picture, AutocropArea(picture, border, fuzz));
        return picture;
    });
}

}  // namespace dotsmith::cli
