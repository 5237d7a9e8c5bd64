#pragma once
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "CliCommand.h"

namespace dotsmith::cli {

// The usage lines of a command: its own, then for a picture command the
// form that takes many inputs.
std::vector<std::string> UsageLines(const CliCommand& command);

// The first lines of --help: what the program is and how each command is
// called.
void PrintUsage(std::FILE* out, std::span<const CliCommand> commands);

// The whole of --help: the commands, their options, the replay language and
// the names the options take. The manual page is made from this very text.
void PrintHelp(std::FILE* out, std::span<const CliCommand> commands);

}  // namespace dotsmith::cli
