#pragma once
#include <cstdio>
#include <span>

#include "CliCommand.h"

namespace dotsmith::cli {

// The whole of --help: the commands, their options, the replay language and
// the names the options take. The manual page is made from this very text.
void PrintHelp(std::FILE* out, std::span<const CliCommand> commands);

}  // namespace dotsmith::cli
