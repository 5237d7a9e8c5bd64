#pragma once
#include "CliCommand.h"

namespace dotsmith::cli {

// The subcommands, one file each.
int RunInfo(Args args);
int RunConvert(Args args);
int RunReplay(Args args);
int RunEffect(Args args);
int RunResample(Args args);
int RunBackdrop(Args args);
int RunFlip(Args args);
int RunRotate(Args args);
int RunResize(Args args);
int RunStretch(Args args);
int RunCrop(Args args);
int RunAutocrop(Args args);
int RunText(Args args);
int RunAdjust(Args args);
// The options of the adjustment named first in typed, for the completion.
std::vector<std::pair<std::string, std::string>> AdjustOptions(Args typed);

}  // namespace dotsmith::cli
