#pragma once
#include <span>

#include "CliCommand.h"

namespace dotsmith::cli {

// For the shell's completion: given the words typed after the program's name
// before the one being completed, prints on stdout the words that may come
// next, one a line, read from the commands' usage and the engine's tables.
// ":files" and ":dirs" ask the shell to offer file or folder names.
void PrintCompletions(std::span<const CliCommand> commands, Args typed);

}  // namespace dotsmith::cli
