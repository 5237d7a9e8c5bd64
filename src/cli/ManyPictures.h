#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "CliArguments.h"
#include "surface/Bitmap.h"

namespace dotsmith::cli {

// What a picture command does to one picture. It may run on several threads
// at once, each with a picture of its own. Throws Error (or UsageError) for a
// picture it cannot work on.
using PictureWork = std::function<Bitmap(Bitmap picture)>;

// How the many-file form of a picture command is written, after the
// command's own words: it stands in for "IN OUT" in the usage.
inline constexpr std::string_view kManyPicturesUsage =
    "IN... (--out-dir DIR [--to EXT] | --in-place) [--jobs N] [--quiet]";

// A picture command's arguments: its own options and flags besides those of
// the many-file form and the writer's settings (--quality, --lossless, --speed).
ParsedArgs ParsePictureArgs(Args args, const std::vector<std::string_view>& commandOptions = {},
                            const std::vector<std::string_view>& commandFlags = {});

// Runs work on the pictures named after the command's first `leading` words:
// "IN OUT" reads one picture and writes one, as ever; with --out-dir or
// --in-place every word is an input, worked on --jobs at a time, each
// failure reported on stderr with its file's name while the others go on.
// Returns the exit status.
int RunOnPictures(std::string_view command, const ParsedArgs& parsed, size_t leading, const PictureWork& work);

}  // namespace dotsmith::cli
