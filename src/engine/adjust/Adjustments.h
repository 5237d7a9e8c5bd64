#pragma once
// The photo adjustments: one table that the Adjust menu, its dialogs, the
// command line and the tests all read. Each adjustment names its parameters
// with their ranges and initial values; a setting of every parameter runs it
// over a picture.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "surface/Bitmap.h"

namespace dotsmith {

enum class ParameterKind {
    Number,  // a value within [minimum, maximum], shown with `decimals` places
    Choice,  // one of `choices`, held as its index
    Flag,    // on or off, held as 1 or 0
    Points,  // a curve's points, "x,y:x,y:...", each 0..255
};

struct AdjustParameter {
    std::string_view name;     // the option's name on the command line: --name
    std::string_view caption;  // the label in the dialog
    ParameterKind kind = ParameterKind::Number;
    double minimum = 0;
    double maximum = 0;
    double initial = 0;
    int decimals = 0;
    std::span<const std::string_view> choices = {};
    std::string_view initialText = {};  // Points
};

// What the parameter takes, for help and messages: "0.1 to 10", "rgb, red,
// green or blue", "x,y:x,y... each 0 to 255".
std::string RangeText(const AdjustParameter& parameter);

class AdjustSettings;

// Writes into result the adjustment of source under settings; result has
// source's size and may be source itself where the adjustment works pixel by
// pixel.
using AdjustRun = void (*)(const Bitmap& source, Bitmap& result, const AdjustSettings& settings);

struct Adjustment {
    std::string_view name;     // the command line's name: "levels"
    std::string_view title;    // the menu's caption and the undo step's name: "Levels"
    std::string_view summary;  // one line for --help
    std::span<const AdjustParameter> parameters;
    AdjustRun run;
    // Whether each pixel's result depends on nothing but that pixel, so that
    // the adjustment may work in place.
    bool perPixel = true;
    // Throws Error when the values do not go together (black above white);
    // each value alone is checked as it is set.
    void (*check)(const AdjustSettings& settings) = nullptr;
};

inline constexpr int kAdjustmentCount = 9;
extern const std::array<Adjustment, kAdjustmentCount> kAdjustments;

// The adjustment called name, or nullptr.
const Adjustment* FindAdjustment(std::string_view name);
// "levels, auto-level, ...": the names, for messages and help.
std::string AdjustmentNames();

// A value for each parameter of one adjustment, initially the table's.
class AdjustSettings {
public:
    explicit AdjustSettings(const Adjustment& adjustment);

    const Adjustment& Of() const { return *adjustment_; }
    // Reads text as the parameter's value; throws Error with a message that
    // names the parameter and its range when text is not one.
    void SetText(std::string_view parameter, const std::string& text);
    // A number within the parameter's range (clamped), an index or a flag.
    void SetNumber(std::string_view parameter, double value);
    double Number(std::string_view parameter) const;
    const std::string& Text(std::string_view parameter) const;
    // The value as the command line writes it: "1.2", "red", "0,0:255,255".
    std::string Shown(std::string_view parameter) const;
    // Every parameter back to the table's initial value.
    void Reset();
    // Throws Error, as running would, when the values do not go together.
    void Check() const;

    bool operator==(const AdjustSettings& other) const = default;

private:
    size_t IndexOf(std::string_view parameter) const;

    const Adjustment* adjustment_;
    std::vector<double> numbers_;
    std::vector<std::string> texts_;
};

// The result of an adjustment, blended into picture by mask where one is
// given: width * height bytes, 0 keeps the pixel, 255 takes the result, and
// the values between mix them. nullptr adjusts the whole picture.
void ApplyAdjustment(const AdjustSettings& settings, const Bitmap& source, Bitmap& result,
                     const uint8_t* mask = nullptr);

}  // namespace dotsmith
