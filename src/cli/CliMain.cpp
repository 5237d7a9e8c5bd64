#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "core/Error.h"

#ifndef DOTSMITH_VERSION
#define DOTSMITH_VERSION "0.0.0"
#endif

namespace dotsmith::cli {

namespace {

// Each subcommand lives in a file of its own and is listed here once.
constexpr auto kCommands = std::to_array<CliCommand>({
    {"info", "info IN", RunInfo},
    {"convert", "convert IN OUT", RunConvert},
    {"replay", "replay SCRIPT OUT [--in IN]", RunReplay},
    {"effect", "effect NAME IN OUT [--ebar N] [--extra N] [--cx N] [--cy N] [--clipboard FILE] [--seed N]", RunEffect},
    {"resample", "resample KERNEL WxH IN OUT", RunResample},
    {"backdrop",
     "backdrop WxH OUT (--preset \"NAME=r,g,b,R,G,B,F\" | --red I --green I --blue I --r N --g N --b N --factor N)",
     RunBackdrop},
});

void PrintHelp(std::FILE* out) {
    std::fprintf(out,
                 "dotsmith-cli %s: the headless companion of the Dotsmith paint program\n\n"
                 "Usage:\n",
                 DOTSMITH_VERSION);
    for (const CliCommand& c : kCommands) {
        std::fprintf(out, "  dotsmith-cli %.*s\n", int(c.usage.size()), c.usage.data());
    }
    std::fprintf(out, "  dotsmith-cli --help | --version\n");
}

const CliCommand* FindCommand(const std::string& name) {
    for (const CliCommand& c : kCommands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace

int Main(const std::vector<std::string>& argv) {
    if (argv.size() < 2) {
        PrintHelp(stderr);
        return 2;
    }
    const std::string& first = argv[1];
    if (first == "--help" || first == "-h") {
        PrintHelp(stdout);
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
