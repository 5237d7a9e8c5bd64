#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dotsmith::cli {

using Args = std::span<const std::string>;

// One subcommand of dotsmith-cli: its name, its usage line (after the program
// name), what it does and what runs it. Run returns the exit status; it may
// throw dotsmith::Error, which main reports as one line on stderr.
struct CliCommand {
    std::string_view name;
    std::string_view usage;
    // For --help and the manual page: lines of prose, and rows that keep
    // their layout indented by 2 more.
    std::string_view description;
    int (*run)(Args args);
    // Whether it also takes many inputs in place of "IN OUT" (ManyPictures.h).
    bool manyPictures = false;
    // Options beyond the usage's that the words typed after the command call
    // for (an adjustment's settings), each with the placeholder of its value,
    // empty for a flag and "a|b" for a choice; for the shell's completion.
    std::vector<std::pair<std::string, std::string>> (*moreOptions)(std::span<const std::string> typed) = nullptr;
};

inline constexpr bool kManyPictures = true;

// A bad command line: main prints the message and the command's usage.
struct UsageError {
    std::string message;
};

}  // namespace dotsmith::cli
