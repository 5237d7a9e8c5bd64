#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "CliHelp.h"
#include "core/Error.h"

namespace dotsmith::cli {

namespace {

// Each subcommand lives in a file of its own and is listed here once.
constexpr auto kCommands = std::to_array<CliCommand>({
    {"info", "info IN",
     "Prints the reader that recognises IN and the picture's width and height,\n"
     "reading no more than the file's header.",
     RunInfo},
    {"convert", "convert IN OUT", "Reads IN in any readable format and writes it to OUT.", RunConvert},
    {"replay", "replay SCRIPT OUT [--in IN]",
     "Runs a gesture script (see Replay scripts) through the very pointer\n"
     "handlers the window uses and writes the painting to OUT.",
     RunReplay},
    {"effect", "effect NAME IN OUT [--ebar N] [--extra N] [--cx N] [--cy N] [--clipboard FILE] [--seed N]",
     "Runs the effect NAME (see Effects) on IN as the effects window would and\n"
     "writes what its preview shows to OUT. The options set the window's\n"
     "sliders and what the effect reads besides the picture:\n"
     "  --ebar N          main slider; the effect's preset when absent\n"
     "  --extra N         extra slider, 1 to 300; 1 when absent\n"
     "  --cx N, --cy N    rotation centre; the middle when absent\n"
     "  --clipboard FILE  the picture Blend mixes in\n"
     "  --seed N          Ripple/Random's seed in place of the clock",
     RunEffect},
    {"resample", "resample KERNEL WxH IN OUT",
     "Scales IN to W x H pixels with the resampler's KERNEL (see Resampling\n"
     "kernels) and writes it to OUT.",
     RunResample},
    {"backdrop",
     "backdrop WxH OUT (--preset \"NAME=r,g,b,R,G,B,F\" | --red I --green I --blue I --r N --g N --b N --factor N)",
     "Generates a backdrop of W x H pixels as the backdrop window does and\n"
     "writes it to OUT. The parameters come from one line of the presets file\n"
     "or one by one (see Backdrop formulas); those not given keep their\n"
     "initial values:\n"
     "  --red, --green, --blue  each channel's formula, by number or name\n"
     "  --r, --g, --b           each channel's offset, 0 to 255\n"
     "  --factor                the factor F, 1 to 255",
     RunBackdrop},
});

const CliCommand* FindCommand(const std::string& name) {
    for (const CliCommand& c : kCommands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace

int Main(const std::vector<std::string>& argv) {
    if (argv.size() < 2) {
        PrintUsage(stderr, kCommands);
        return 2;
    }
    const std::string& first = argv[1];
    if (first == "--help" || first == "-h") {
        PrintHelp(stdout, kCommands);
        return 0;
    }
    if (first == "--version") {
        std::printf("dotsmith-cli %s\n", DOTSMITH_VERSION);
        return 0;
    }
    const CliCommand* command = FindCommand(first);
    if (!command) {
        std::fprintf(stderr, "dotsmith-cli: unknown command \"%s\" (see --help)\n", first.c_str());
        return 2;
    }
    try {
        return command->run(Args(argv).subspan(2));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "dotsmith-cli %s: %s\nusage: dotsmith-cli %.*s\n", first.c_str(),
                     e.message.c_str(), int(command->usage.size()), command->usage.data());
        return 2;
    } catch (const Error& e) {
        std::fprintf(stderr, "dotsmith-cli %s: %s\n", first.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dotsmith-cli %s: %s\n", first.c_str(), e.what());
        return 1;
    }
}

}  // namespace dotsmith::cli

int main(int argc, char** argv) {
    return dotsmith::cli::Main(std::vector<std::string>(argv, argv + argc));
}
