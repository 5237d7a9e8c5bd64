#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/registry/FileIO.h"
#include "formats/registry/FileProgress.h"
#include "surface/Bitmap.h"

namespace dotsmith {

constexpr int kLowestQuality = 1;
constexpr int kHighestQuality = 100;
constexpr int kSlowestSpeed = 0;
constexpr int kFastestSpeed = 10;
// Lossy writers keep colour at full resolution (4:4:4) from this quality up;
// below it they halve it both ways (4:2:0), which the eye barely tells.
constexpr int kFullChromaQuality = 90;

// How a picture is to be encoded; a setting left empty takes the format's
// default. A writer is only handed the settings its row says it takes.
struct SaveOptions {
    std::optional<int> quality;  // kLowestQuality..kHighestQuality
    bool lossless = false;
    std::optional<int> speed;  // kSlowestSpeed..kFastestSpeed
};

// One format we write: the save dialog's entry, the extensions that choose
// it, the settings it takes and its encoder.
struct PictureWriter {
    std::string_view name;                     // the format's name in messages
    std::string_view description;              // the save dialog shows the patterns after it
    std::vector<std::string_view> extensions;  // lower case, no dot; Save As gives the first
    bool listed = true;                        // offered by the save dialog
    int defaultQuality = 0;                    // 0: the format takes no quality
    bool takesLossless = false;
    int defaultSpeed = -1;                     // -1: the format takes no speed
    void (*write)(const Bitmap& picture, ByteSink& sink, const SaveOptions& options, const FileProgress& progress);

    bool TakesQuality() const { return defaultQuality > 0; }
    bool TakesSpeed() const { return defaultSpeed >= 0; }
};

// Every format we write, the save dialog's entries first in its order.
const std::vector<PictureWriter>& PictureWriters();

// The writer of the extension of path, case ignored; null when none writes it.
const PictureWriter* WriterByExtension(const std::string& path);

// The save dialog's filter, "<description> (*.a; *.b)|*.a;*.b|...", one entry
// per listed writer in table order.
std::string BuildSaveFilter();

// options with every empty setting filled with writer's default. Throws Error
// for a setting the format does not take or one out of range.
SaveOptions ResolveOptions(const PictureWriter& writer, const SaveOptions& options);

}  // namespace dotsmith
