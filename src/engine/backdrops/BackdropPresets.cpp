/*
 * Reads and writes backdrop presets, each a line "name=f,f,f,o,o,o,F" holding three formula
 * numbers, three offsets and the factor. SplitPresetValues breaks the text after '=' into values,
 * where a quoted value may contain commas and doubled quotes. ReadNumbers requires seven whole
 * numbers, and ReadPreset turns them into BackdropParameters. BuildPreset writes the same form
 * back. PresetList keeps its lines sorted without regard to case; ReadPresetsFile fills one from
 * file text, and FileText joins the lines with CRLF.
 */
#include "backdrops/BackdropPresets.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace dotsmith {

namespace {

constexpr char kQuote = '"';
constexpr char kSeparator = ',';
constexpr size_t kPresetValueCount = 7;

// The test covers space and control bytes but not NUL. The cast keeps bytes above 127 from
// counting as blank.
bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

size_t SkipBlanks(std::string_view text, size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

// A quoted value from the quote at `at`; moves `at` past its closing quote.
std::string TakeQuoted(std::string_view text, size_t& at) {
    std::string value;
    for (++at; at < text.size(); ++at) {
        if (text[at] != kQuote) {
            value += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == kQuote) {
            value += kQuote;
            ++at;
        } else {
            ++at;
            break;
        }
    }
    return value;
}

std::string TakePlain(std::string_view text, size_t& at) {
    const size_t start = at;
    while (at < text.size() && text[at] != kSeparator && !IsBlank(text[at])) ++at;
    return std::string(text.substr(start, at - start));
}

std::optional<int32_t> ReadWholeNumber(std::string_view text) {
    // from_chars does not accept a leading '+', so one is dropped here. "+-5" keeps its '+' and
    // fails.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // A number outside int32 sets problem, so it fails like text that is not a number.
    if (problem != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

using PresetNumbers = std::array<int32_t, kPresetValueCount>;

// The first seven values as whole numbers; when they are not, problem says why.
std::optional<PresetNumbers> ReadNumbers(const std::vector<std::string>& values, std::string& problem) {
    if (values.size() < kPresetValueCount) {
        problem = std::to_string(values.size()) + " values where seven are needed";
        return std::nullopt;
    }
    PresetNumbers numbers{};
    // Values after the seventh are ignored.
    for (size_t i = 0; i < kPresetValueCount; ++i) {
        const std::optional<int32_t> number = ReadWholeNumber(values[i]);
        if (!number) {
            problem = "value " + std::to_string(i + 1) + " \"" + values[i] + "\" is not a whole number";
            return std::nullopt;
        }
        numbers[i] = *number;
    }
    return numbers;
}

bool LessWithoutCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string_view PresetName(std::string_view line) {
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

// A name may not contain '=', or PresetName would cut it short. It may not contain a line break,
// or the line would split in the file.
bool CanNamePreset(std::string_view name) { return name.find_first_of("=\r\n") == std::string_view::npos; }

std::vector<std::string> SplitPresetValues(std::string_view text) {
    std::vector<std::string> values;
    size_t at = SkipBlanks(text, 0);
    while (at < text.size()) {
        // A comma right after a value, or at the start, makes TakePlain return an empty value, so
        // ",," gives empty values.
        values.push_back(text[at] == kQuote ? TakeQuoted(text, at) : TakePlain(text, at));
        at = SkipBlanks(text, at);
        // Blanks alone also separate values, so "1 2" gives two values.
        if (at < text.size() && text[at] == kSeparator) {
            // Only a comma that is the very last character adds an empty value. For "1, " the
            // blank follows the comma, and no empty value is added.
            if (at + 1 == text.size()) values.emplace_back();  // a trailing comma ends with an empty value
            at = SkipBlanks(text, at + 1);
        }
    }
    return values;
}

PresetReading ReadPreset(std::string_view line) {
    PresetReading reading;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        reading.problem = "there is no \"=\" after the name";
        return reading;
    }
    const std::optional<PresetNumbers> numbers =
        ReadNumbers(SplitPresetValues(line.substr(equals + 1)), reading.problem);
    if (!numbers) return reading;

    BackdropParameters parameters;
    for (const BackdropChannel channel : {kRedChannel, kGreenChannel, kBlueChannel}) {
        const int32_t formula = (*numbers)[channel];
        if (formula < 0 || formula >= kBackdropFormulaCount) {
            reading.problem = "formula number " + std::to_string(formula) + " lies outside 0 to 40";
            return reading;
        }
        parameters.formulas[channel] = formula;
        // Offsets and the factor wrap into a byte: 300 becomes 44 and -1 becomes 255. A factor of
        // 0 passes here, and CheckBackdropParameters rejects it against a dividing formula.
        parameters.offsets[channel] = uint8_t((*numbers)[3 + channel]);
    }
    parameters.factor = uint8_t((*numbers)[6]);
    reading.parameters = parameters;
    return reading;
}

std::string BuildPreset(std::string_view name, const BackdropParameters& parameters) {
    std::string line(name);
    line += '=';
    // std::to_string receives the offsets and factor promoted to int, so they are written as
    // numbers, not characters.
    for (const int formula : parameters.formulas) line += std::to_string(formula) + ',';
    for (const uint8_t offset : parameters.offsets) line += std::to_string(offset) + ',';
    line += std::to_string(parameters.factor);
    return line;
}

size_t PresetList::Add(std::string line) {
    const size_t place =
        size_t(std::upper_bound(lines_.begin(), lines_.end(), line, LessWithoutCase) - lines_.begin());
    lines_.insert(lines_.begin() + std::ptrdiff_t(place), std::move(line));
    return place;
}

void PresetList::Remove(size_t index) { lines_.erase(lines_.begin() + std::ptrdiff_t(index)); }

void PresetList::Replace(size_t index, std::string line) { lines_[index] = std::move(line); }

std::string PresetList::FileText() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\r\n";
    return text;
}

PresetList ReadPresetsFile(std::string_view text) {
    PresetList presets;
    while (!text.empty()) {
        // A last line without '\n' runs to the end. Text ending in '\n' adds no empty line after
        // it, although blank lines in the middle are added as empty lines.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        presets.Add(std::string(line));
    }
    return presets;
}

}  // namespace dotsmith
