#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backdrops/BackdropFormulas.h"

namespace dotsmith {

// The presets file, opened by this name in the process's current directory:
// one line per preset, NAME=r,g,b,R,G,B,F.
inline constexpr std::string_view kPresetsFileName = "ZirovavQB.txt";
// The message for a preset line that cannot be read.
inline constexpr std::string_view kPresetsError = "Error in Presets";

// The text before the first "=", which is what the presets list shows; empty
// for a line without "=".
std::string_view PresetName(std::string_view line);

// Whether a name can be read back from a presets line: no "=" (the name ends
// at the first one) and no line break (the file has one preset per line).
bool CanNamePreset(std::string_view name);

// Splits text like a comma-separated list: commas and blanks separate values,
// double quotes group (two double quotes inside stand for one), and a comma
// with nothing before the next comma or the end gives an empty value.
std::vector<std::string> SplitPresetValues(std::string_view text);

struct PresetReading {
    std::optional<BackdropParameters> parameters;  // empty when the line cannot be read
    std::string problem;                           // then why, in a few words
};

// Reads the parameters of a presets line. The first seven values after the
// first "=" are used: formula indices 0..40, then the low 8 bits of the three
// offsets and of the factor. A line without "=", with fewer than seven values,
// a value that is not a whole number or a formula index outside 0..40 cannot
// be read. A factor of 0 is read as it stands: whoever uses it decides.
PresetReading ReadPreset(std::string_view line);

// NAME=r,g,b,R,G,B,F in plain decimals; name must satisfy CanNamePreset.
std::string BuildPreset(std::string_view name, const BackdropParameters& parameters);

// The presets as the window lists them, in order: each added line goes to its
// place by its whole text compared without regard to case (after lines that
// compare equal); a replaced line keeps its place.
class PresetList {
public:
    const std::vector<std::string>& Lines() const { return lines_; }
    size_t Size() const { return lines_.size(); }

    // Returns the position the line took.
    size_t Add(std::string line);
    void Remove(size_t index);
    void Replace(size_t index, std::string line);

    // The presets file's text: every line ended by carriage return and line feed.
    std::string FileText() const;

private:
    std::vector<std::string> lines_;
};

// A presets file is a short text; anything longer is not one.
inline constexpr size_t kPresetsFileLimit = size_t(1) << 20;

// Every line of a presets file (ended by CR LF or LF alone), blank and
// unreadable ones included, so rewriting the file after a change keeps them.
PresetList ReadPresetsFile(std::string_view text);

}  // namespace dotsmith
