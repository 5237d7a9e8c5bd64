#pragma once
#include <string>
#include <string_view>

namespace dotsmith::cli {

// Text as it may safely reach a terminal: control characters (newlines and
// escapes among them, the C1 ones too) and bytes that are no UTF-8 are shown
// as escapes ("\n", "\t", "\x1b", "\xff"), and so is the backslash ("\\"),
// so that no file name can move the cursor, recolour the terminal or pass
// for two lines of output, and every name reads back unambiguously.
std::string TerminalText(std::string_view text);

}  // namespace dotsmith::cli
