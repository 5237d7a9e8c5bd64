// dotsmith-cli backdrop: the backdrop window's generator, from a presets line
// or from the seven parameters given one by one.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliCommands.h"
#include "backdrops/BackdropPresets.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::cli {

namespace {

constexpr std::string_view kPresetOption = "--preset";

// The separate options in the order of a presets line: r, g, b, R, G, B, F.
constexpr std::array<std::string_view, 7> kParameterOptions = {"--red", "--green", "--blue", "--r",
                                                               "--g",   "--b",     "--factor"};
constexpr size_t kFactorOption = 6;

int WholeNumberWithin(std::string_view option, const std::string& text, int low, int high) {
    const std::optional<int> value = ParseInteger(text);
    if (!value || *value < low || *value > high) {
        throw UsageError{std::string(option) + " expects a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\""};
    }
    return *value;
}

// A formula by its name in the backdrop window's list or by its number there.
int Formula(std::string_view option, const std::string& text) {
    const int named = FindBackdropFormula(text);
    return named >= 0 ? named : WholeNumberWithin(option, text, 0, kBackdropFormulaCount - 1);
}

// With no factor slider to stop at, a factor of 0 is refused as --factor 0 is.
BackdropParameters FromPreset(const std::string& line) {
    const PresetReading reading = ReadPreset(line);
    const std::string problem = !reading.parameters          ? reading.problem
                                : reading.parameters->factor == 0 ? "the factor is 0"
                                                                  : "";
    if (!problem.empty()) throw Error(std::string(kPresetsError) + ": " + problem);
    return *reading.parameters;
}

// Options not given keep the parameters' initial values. The factor stays
// above 0, which every formula that divides by it needs.
void SetParameter(BackdropParameters& parameters, size_t option, const std::string& text) {
    const std::string_view name = kParameterOptions[option];
    if (option < 3) {
        parameters.formulas[option] = Formula(name, text);
    } else if (option < kFactorOption) {
        parameters.offsets[option - 3] = uint8_t(WholeNumberWithin(name, text, 0, 255));
    } else {
        parameters.factor = uint8_t(WholeNumberWithin(name, text, 1, 255));
    }
}

size_t ParameterOption(const std::string& name) {
    for (size_t i = 0; i < kParameterOptions.size(); ++i) {
        if (kParameterOptions[i] == name) return i;
    }
    throw UsageError{"unknown option " + name};
}

struct BackdropRequest {
    std::vector<std::string> positional;  // WxH and OUT
    BackdropParameters parameters;
};

BackdropRequest ParseBackdropArgs(Args args) {
    BackdropRequest request;
    bool preset = false;
    bool separate = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            request.positional.push_back(arg);
            continue;
        }
        if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
        const std::string& value = args[++i];
        if (arg == kPresetOption) {
            if (preset) throw UsageError{"give --preset once"};
            request.parameters = FromPreset(value);
            preset = true;
        } else {
            SetParameter(request.parameters, ParameterOption(arg), value);
            separate = true;
        }
    }
    if (preset && separate) throw UsageError{"give either --preset or the separate parameters, not both"};
    return request;
}

}  // namespace

int RunBackdrop(Args args) {
    const BackdropRequest request = ParseBackdropArgs(args);
    if (request.positional.size() != 2) throw UsageError{"expects WxH and OUT"};
    const PictureSize size = ParsePictureSize(request.positional[0]);
    Bitmap work(size.width, size.height);
    QuickBack(request.parameters, work);
    SavePictureFile(request.positional[1], work);
    return 0;
}

}  // namespace dotsmith::cli
