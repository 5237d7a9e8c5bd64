// dotsmith-cli adjust: the Adjust menu's adjustments run on picture files,
// with the options their dialogs show, read from the same table.
#include <string>
#include <vector>

#include "CliCommands.h"
#include "ManyPictures.h"
#include "adjust/Adjustments.h"
#include "core/Error.h"

namespace dotsmith::cli {

namespace {

// Turns a parameter name into its option, for example gamma into "--gamma". Parsing, settings
// lookup and the options list all use it, so the three always agree.
std::string OptionName(const AdjustParameter& p) { return std::string("--").append(p.name); }

const Adjustment& AdjustmentNamed(Args args) {
    // The adjustment's name must come first. An empty argument list, or one starting with an
    // option, is a usage error.
    if (args.empty() || args[0].starts_with("--")) throw UsageError{"expects an adjustment's name first"};
    const Adjustment* adjustment = FindAdjustment(args[0]);
    if (!adjustment) {
        throw UsageError{"no adjustment is called \"" + args[0] + "\"; choose one of " + AdjustmentNames()};
    }
    return *adjustment;
}

// The adjustment's parameters as options: "--gamma" takes a value, a flag
// such as "--colourise" stands alone.
struct ParameterOptions {
    std::vector<std::string> names;
    // valued and flags are views into the strings held by names, so names must not grow after the
    // views are taken.
    std::vector<std::string_view> valued;
    std::vector<std::string_view> flags;
};

ParameterOptions OptionsOf(const Adjustment& adjustment) {
    ParameterOptions options;
    // names is filled completely in its own pass before any view is taken, so no later push_back
    // can reallocate it under the views.
    for (const AdjustParameter& p : adjustment.parameters) options.names.push_back(OptionName(p));
    for (size_t i = 0; i < options.names.size(); ++i) {
        const bool flag = adjustment.parameters[i].kind == ParameterKind::Flag;
        (flag ? options.flags : options.valued).push_back(options.names[i]);
    }
    return options;
}

// Only options actually given are set; the others keep the values AdjustSettings starts with.
// Check then validates the whole set, and any Error from SetText or Check becomes a UsageError.
AdjustSettings SettingsOf(const Adjustment& adjustment, const ParsedArgs& parsed) {
    AdjustSettings settings(adjustment);
    try {
        for (const AdjustParameter& p : adjustment.parameters) {
            const auto given = parsed.options.find(OptionName(p));
            if (given != parsed.options.end()) settings.SetText(p.name, given->second);
        }
        settings.Check();
    } catch (const Error& e) {
        throw UsageError{e.what()};
    }
    return settings;
}

}  // namespace

int RunAdjust(Args args) {
    // Name, options and settings are all checked before RunOnPictures, so a bad option fails
    // before any picture file is handled. The lambda applies the adjustment with the picture as
    // both source and destination.
    const Adjustment& adjustment = AdjustmentNamed(args);
    const ParameterOptions options = OptionsOf(adjustment);
    const ParsedArgs parsed = ParsePictureArgs(args, options.valued, options.flags);
    const AdjustSettings settings = SettingsOf(adjustment, parsed);
    return RunOnPictures("adjust", parsed, 1, [&settings](Bitmap picture) {
        ApplyAdjustment(settings, picture, picture);
        return picture;
    });
}

// Returns each option with a placeholder for its value: "POINTS" for points, nothing for a flag,
// the choices joined by "|" for a choice, and "N" otherwise. The list is empty when no known
// adjustment name comes first.
std::vector<std::pair<std::string, std::string>> AdjustOptions(Args typed) {
    std::vector<std::pair<std::string, std::string>> options;
    const Adjustment* adjustment = typed.empty() ? nullptr : FindAdjustment(typed[0]);
    if (!adjustment) return options;
    for (const AdjustParameter& p : adjustment->parameters) {
        std::string value = p.kind == ParameterKind::Points ? "POINTS" : "N";
        if (p.kind == ParameterKind::Flag) value.clear();
        if (p.kind == ParameterKind::Choice) {
            value.clear();
            // The separator goes only between choices, so choices a, b and c give "a|b|c".
            for (std::string_view choice : p.choices) value.append(value.empty() ? "" : "|").append(choice);
        }
        options.emplace_back(OptionName(p), value);
    }
    return options;
}

}  // namespace dotsmith::cli
