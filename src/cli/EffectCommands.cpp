// dotsmith-cli effect and resample: the effects window's commands and the
// resampler run on a picture file.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliCommands.h"
#include "core/Error.h"
#include "effects/EffectCommands.h"
#include "effects/Resample.h"
#include "formats/PictureFile.h"

namespace dotsmith::cli {

namespace {

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // "--ebar" -> "40"
};

ParsedArgs ParseArgs(Args args, const std::vector<std::string>& knownOptions) {
    ParsedArgs parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (std::find(knownOptions.begin(), knownOptions.end(), arg) == knownOptions.end()) {
            throw UsageError{"unknown option " + arg};
        }
        if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
        parsed.options[arg] = args[++i];
    }
    return parsed;
}

// The option's whole number within [low, high], or fallback when it is absent.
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

// The effects window's sliders: EBar within the effect's range, extrabar
// 1..300, and the rotation centre sliders bounded by the picture's size.
EffectSliders SlidersFrom(const ParsedArgs& parsed, const EffectCommand& command, const Bitmap& picture) {
    EffectSliders sliders;
    sliders.ebar = IntegerOption(parsed, "--ebar", command.ebarPosition, command.ebarMinimum, command.ebarMaximum);
    sliders.extra = IntegerOption(parsed, "--extra", 1, 1, 300);
    sliders.cx = IntegerOption(parsed, "--cx", picture.Width() / 2, 0, picture.Width());
    sliders.cy = IntegerOption(parsed, "--cy", picture.Height() / 2, 0, picture.Height());
    return sliders;
}

// --seed stands for the clock value Ripple/Random would seed from.
std::optional<uint32_t> RandomSeedOption(const ParsedArgs& parsed) {
    if (!parsed.options.contains("--seed")) return std::nullopt;
    return uint32_t(IntegerOption(parsed, "--seed", 0, 0, std::numeric_limits<int>::max()));
}

std::string KernelNames() {
    std::string names;
    for (const KernelEntry& entry : KernelTable) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

}  // namespace

int RunEffect(Args args) {
    const ParsedArgs parsed = ParseArgs(args, {"--ebar", "--extra", "--cx", "--cy", "--clipboard", "--seed"});
    if (parsed.positional.size() != 3) throw UsageError{"expects NAME, IN and OUT"};
    const std::string& name = parsed.positional[0];
    const int number = FindEffect(name);
    if (number < 0) {
        throw UsageError{"no effect is called \"" + name +
                         "\"; give its number 0 to 54 or its tree path, such as \"Wave/Extra\""};
    }
    const EffectCommand& command = kEffectCommands[size_t(number)];

    Bitmap work = LoadPictureFile(parsed.positional[1]);
    const EffectSliders sliders = SlidersFrom(parsed, command, work);
    std::optional<Bitmap> clipboard;
    if (const auto found = parsed.options.find("--clipboard"); found != parsed.options.end()) {
        clipboard = LoadPictureFile(found->second);
    }

    const TkryPaintFX paintFX;
    const SplitLightCurve curve = MakeSplitLightCurve();
    const EffectContext context{paintFX, curve, clipboard ? &*clipboard : nullptr, RandomSeedOption(parsed)};
    const EffectOutcome outcome = RunEffectCommand(number, work, sliders, context);
    switch (outcome.preview) {
        case EffectPreview::Work: SavePictureFile(parsed.positional[2], work); break;
        case EffectPreview::NewBitmap: SavePictureFile(parsed.positional[2], outcome.newBitmap); break;
        case EffectPreview::Nothing:
            throw Error("The effect \"" + std::string(command.treePath) +
                        "\" showed no picture, so nothing was written.");
    }
    return 0;
}

int RunResample(Args args) {
    if (args.size() != 4) throw UsageError{"expects KERNEL, WxH, IN and OUT"};
    const KernelEntry* kernel = FindKernel(args[0]);
    if (!kernel) throw UsageError{"no kernel is called \"" + args[0] + "\"; choose one of " + KernelNames()};
    const PictureSize size = ParsePictureSize(args[1]);
    const Bitmap source = LoadPictureFile(args[2]);
    // The resampler writes every pixel: no need to whiten them first.
    Bitmap destination = Bitmap::Unfilled(size.width, size.height);
    Resample(source, destination, kernel->kernel, kernel->support);
    SavePictureFile(args[3], destination);
    return 0;
}

}  // namespace dotsmith::cli
