/*
 * Holds the table of photo adjustments and the settings that feed them. Each table entry pairs a
 * parameter list with a run function, a flag saying whether it may work in place, and an optional
 * cross-check. AdjustSettings keeps one number slot and one text slot per parameter, in the
 * parameter list's order, and reaches every slot by name through IndexOf. SetText parses and
 * range-checks, while SetNumber clamps. ApplyAdjustment runs the entry straight into the result
 * when it can; otherwise it runs into a temporary and then either swaps that in or blends it in
 * through a mask.
 */
#include "adjust/Adjustments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "adjust/ColourAdjust.h"
#include "adjust/Sharpen.h"
#include "adjust/ToneMaps.h"
#include "core/Error.h"

namespace dotsmith {

namespace {

using enum ParameterKind;

// Shared by levels and curves: the chosen name's index into kToneChannelNames, held as a number
// from 0 to 3, with initial 0 picking the first name.
constexpr AdjustParameter kChannel{
    .name = "channel", .caption = "Channel", .kind = Choice, .maximum = 3, .choices = kToneChannelNames};

// Each value is checked alone as it is set; black above white is caught by CheckLevels, not by
// these ranges.
constexpr AdjustParameter kLevelsParameters[] = {
    kChannel,
    {.name = "black", .caption = "Input black", .maximum = 255, .initial = 0},
    {.name = "white", .caption = "Input white", .maximum = 255, .initial = 255},
    {.name = "gamma", .caption = "Gamma", .minimum = 0.1, .maximum = 10, .initial = 1, .decimals = 2},
    {.name = "out-black", .caption = "Output black", .maximum = 255, .initial = 0},
    {.name = "out-white", .caption = "Output white", .maximum = 255, .initial = 255},
};
// A percent from 0 to 10, handed unchanged to AutoEnds for each channel.
constexpr AdjustParameter kAutoLevelParameters[] = {
    {.name = "clip", .caption = "Clip (%)", .maximum = 10, .initial = 0.1, .decimals = 2},
};
// A Points parameter keeps its value in the text slot, starting from initialText, the straight
// line from 0,0 to 255,255.
constexpr AdjustParameter kCurvesParameters[] = {
    kChannel,
    {.name = "points", .caption = "Points", .kind = Points, .initialText = "0,0:255,255"},
};
// Colourise is a Flag with maximum 1, so SetNumber clamps anything given to it into 0..1.
constexpr AdjustParameter kHslParameters[] = {
    {.name = "hue", .caption = "Hue", .minimum = -180, .maximum = 180},
    {.name = "saturation", .caption = "Saturation", .minimum = -100, .maximum = 100},
    {.name = "lightness", .caption = "Lightness", .minimum = -100, .maximum = 100},
    {.name = "colourise", .caption = "Colourise", .kind = Flag, .maximum = 1},
};
// Both values are whole numbers, because decimals defaults to 0.
constexpr AdjustParameter kBrightnessContrastParameters[] = {
    {.name = "brightness", .caption = "Brightness", .minimum = -100, .maximum = 100},
    {.name = "contrast", .caption = "Contrast", .minimum = -100, .maximum = 100},
};
// Threshold has 0 decimals, so the int() in RunSharpen loses nothing.
constexpr AdjustParameter kSharpenParameters[] = {
    {.name = "radius", .caption = "Radius", .minimum = 0.1, .maximum = 20, .initial = 1, .decimals = 1},
    {.name = "amount", .caption = "Amount", .minimum = 0, .maximum = 5, .initial = 1, .decimals = 2},
    {.name = "threshold", .caption = "Threshold", .minimum = 0, .maximum = 255, .initial = 0},
};

// The stored choice index is read as the ToneChannel with that value.
ToneChannel ChannelOf(const AdjustSettings& settings) { return ToneChannel(int(settings.Number("channel"))); }

void CheckLevels(const AdjustSettings& s) {
    // Equal ends pass; black 200 with white 100 throws, quoting "200" and "100" as Shown writes
    // them.
    if (s.Number("black") > s.Number("white")) {
        throw Error("the input black (" + s.Shown("black") + ") must not lie above the input white (" +
                    s.Shown("white") + ")");
    }
}

void RunLevels(const Bitmap& source, Bitmap& result, const AdjustSettings& s) {
    // Checked again here, so a run cannot go ahead with crossed ends even when Check was not
    // called first.
    CheckLevels(s);
    const LevelsValues levels{s.Number("black"), s.Number("white"), s.Number("gamma"), s.Number("out-black"),
                              s.Number("out-white")};
    // One table is built, and TablesForChannel applies it to the chosen channel or channels.
    MapPicture(source, result, TablesForChannel(LevelsTable(levels), ChannelOf(s)));
}

// Each channel stretched between its own ends, so that a colour cast goes too.
void RunAutoLevel(const Bitmap& source, Bitmap& result, const AdjustSettings& s) {
    // Histograms are taken from the source before anything is written, so the ends are those of
    // the unadjusted picture.
    const PictureHistograms counts = HistogramsOf(source);
    PixelTables tables;
    // Ordered blue, green, red to match the byte order within each pixel, so tables[c] is the
    // table for byte c.
    const Histogram* byByte[3] = {&counts.blue, &counts.green, &counts.red};
    for (size_t c = 0; c < 3; ++c) {
        const StretchEnds ends = AutoEnds(*byByte[c], s.Number("clip"));
        // Only the ends are given; the gamma and output fields keep LevelsValues' own defaults.
        tables[c] = LevelsTable({.black = double(ends.black), .white = double(ends.white)});
    }
    MapPicture(source, result, tables);
}

void RunCurves(const Bitmap& source, Bitmap& result, const AdjustSettings& s) {
    // The stored text is parsed again at each run.
    const std::vector<CurvePoint> points = ParseCurvePoints(s.Text("points"));
    MapPicture(source, result, TablesForChannel(CurveTable(points), ChannelOf(s)));
}

void RunHsl(const Bitmap& source, Bitmap& result, const AdjustSettings& s) {
    // The 0 or 1 held for the flag becomes a bool.
    AdjustHsl(source, result, {s.Number("hue"), s.Number("saturation"), s.Number("lightness"), s.Number("colourise") != 0});
}

void RunBrightnessContrast(const Bitmap& source, Bitmap& result, const AdjustSettings& s) {
    // Brightness and contrast always act on all channels.
    MapPicture(source, result, TablesForChannel(BrightnessContrastTable(s.Number("brightness"), s.Number("contrast")),
                                                ToneChannel::All));
}

void RunInvert(const Bitmap& source, Bitmap& result, const AdjustSettings&) {
    MapPicture(source, result, TablesForChannel(InvertTable(), ToneChannel::All));
}

void RunGreyscale(const Bitmap& source, Bitmap& result, const AdjustSettings&) { Greyscale(source, result); }

void RunSepia(const Bitmap& source, Bitmap& result, const AdjustSettings&) { Sepia(source, result); }

void RunSharpen(const Bitmap& source, Bitmap& result, const AdjustSettings& s) {
    Sharpen(source, result, {s.Number("radius"), s.Number("amount"), int(s.Number("threshold"))});
}

// These name the perPixel field's value so that the table reads plainly; sharpen is the only entry
// given kReadsNeighbours.
constexpr bool kReadsNeighbours = false;
constexpr bool kWorksPixelByPixel = true;

}  // namespace

// The table's order is the order AdjustmentNames lists and FindAdjustment searches. Entries that
// omit perPixel take true, entries that omit check leave it nullptr, and an empty parameter span
// means AdjustSettings holds no values. The entry count must equal kAdjustmentCount.
const std::array<Adjustment, kAdjustmentCount> kAdjustments = {{
    {"levels", "Levels", "moves the input black, white and gamma and the output black and white",
     kLevelsParameters, RunLevels, kWorksPixelByPixel, CheckLevels},
    {"auto-level", "Auto Level", "stretches each channel between its darkest and lightest bytes, clipping a share",
     kAutoLevelParameters, RunAutoLevel},
    {"curves", "Curves", "maps the bytes through a smooth curve through points x,y", kCurvesParameters, RunCurves},
    {"hsl", "Hue/Saturation", "turns the hue and moves saturation and lightness, or colourises",
     kHslParameters, RunHsl},
    {"brightness-contrast", "Brightness/Contrast", "lightens or darkens and steepens or flattens the tones",
     kBrightnessContrastParameters, RunBrightnessContrast},
    {"invert", "Invert Colours", "turns every byte b into 255 - b", {}, RunInvert},
    {"greyscale", "Greyscale", "makes every pixel its Rec. 709 luma grey", {}, RunGreyscale},
    {"sepia", "Sepia", "tones the picture brown through the sepia matrix", {}, RunSepia},
    {"sharpen", "Sharpen", "unsharp mask: radius of the blur, amount, threshold in levels", kSharpenParameters,
     RunSharpen, kReadsNeighbours},
}};

// A linear, case-sensitive search for an exact match.
const Adjustment* FindAdjustment(std::string_view name) {
    for (const Adjustment& adjustment : kAdjustments) {
        if (adjustment.name == name) return &adjustment;
    }
    return nullptr;
}

// Gives "levels, auto-level, curves, ...", in table order.
std::string AdjustmentNames() {
    std::string names;
    for (const Adjustment& adjustment : kAdjustments) names += (names.empty() ? "" : ", ") + std::string(adjustment.name);
    return names;
}

// One number and one text slot per parameter, whatever its kind. A Number's text slot stays empty,
// and a Points parameter's number slot holds 0.
AdjustSettings::AdjustSettings(const Adjustment& adjustment)
    : adjustment_(&adjustment), numbers_(adjustment.parameters.size()), texts_(adjustment.parameters.size()) {
    Reset();
}

void AdjustSettings::Reset() {
    for (size_t i = 0; i < adjustment_->parameters.size(); ++i) {
        numbers_[i] = adjustment_->parameters[i].initial;
        texts_[i] = std::string(adjustment_->parameters[i].initialText);
    }
}

void AdjustSettings::Check() const {
    // A no-op for entries without a check.
    if (adjustment_->check) adjustment_->check(*this);
}

// Every accessor goes through this, so a misspelt name throws, for example levels has no setting
// "gama", instead of reading another slot.
size_t AdjustSettings::IndexOf(std::string_view parameter) const {
    const auto& parameters = adjustment_->parameters;
    const auto found = std::find_if(parameters.begin(), parameters.end(),
                                    [&](const AdjustParameter& p) { return p.name == parameter; });
    if (found == parameters.end()) {
        throw Error(std::string(adjustment_->name) + " has no setting \"" + std::string(parameter) + "\"");
    }
    return size_t(found - parameters.begin());
}

namespace {

// Writes fixed-point with decimals places, then strips trailing zeros and a bare point, but only
// when a point is present. So 0.1 with 2 decimals goes "0.10" → "0.1", 1 goes "1.00" → "1", and 10
// with 0 decimals stays "10".
std::string Written(double value, int decimals) {
    std::ostringstream text;
    text.precision(decimals);
    text << std::fixed << value;
    std::string written = text.str();
    if (written.find('.') != std::string::npos) {
        while (written.back() == '0') written.pop_back();
        if (written.back() == '.') written.pop_back();
    }
    return written;
}

double ParseNumber(const AdjustParameter& p, const std::string& text) {
    double value = 0;
    // from_chars must consume the whole text. Trailing characters, empty text and the inf or nan
    // it accepts are all rejected below.
    const auto [stop, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::string name = "--" + std::string(p.name);
    if (text.empty() || problem != std::errc() || stop != text.data() + text.size() || !std::isfinite(value)) {
        throw Error(name + " expects a number from " + RangeText(p) + ", not \"" + text + "\"");
    }
    // For a whole-number parameter, "2.5" is refused. With decimals, extra places such as gamma
    // "1.234" are kept as given.
    if (p.decimals == 0 && value != std::floor(value)) {
        throw Error(name + " expects a whole number from " + RangeText(p) + ", not \"" + text + "\"");
    }
    // Out of range throws here, unlike SetNumber, which clamps.
    if (value < p.minimum || value > p.maximum) {
        throw Error(name + " must lie between " + Written(p.minimum, p.decimals) + " and " +
                    Written(p.maximum, p.decimals) + ", not " + text);
    }
    return value;
}

// An exact match; the result is the choice's position, stored as a double.
double ParseChoice(const AdjustParameter& p, const std::string& text) {
    const auto found = std::find(p.choices.begin(), p.choices.end(), text);
    if (found == p.choices.end()) throw Error("--" + std::string(p.name) + " is " + RangeText(p) + ", not \"" + text + "\"");
    return double(found - p.choices.begin());
}

}  // namespace

std::string RangeText(const AdjustParameter& p) {
    switch (p.kind) {
        case ParameterKind::Number: return Written(p.minimum, p.decimals) + " to " + Written(p.maximum, p.decimals);
        case Choice: {
            std::string names;
            for (size_t i = 0; i < p.choices.size(); ++i) {
                // Writes " or " before the last name, giving "a, b or c", and a single choice is
                // just its name.
                names += (i == 0 ? "" : i + 1 == p.choices.size() ? " or " : ", ") + std::string(p.choices[i]);
            }
            return names;
        }
        case Flag: return "on or off";
        case Points: return "x,y:x,y... each 0 to 255";
    }
    return {};
}

void AdjustSettings::SetText(std::string_view parameter, const std::string& text) {
    const size_t i = IndexOf(parameter);
    const AdjustParameter& p = adjustment_->parameters[i];
    switch (p.kind) {
        case ParameterKind::Number: numbers_[i] = ParseNumber(p, text); break;
        case Choice: numbers_[i] = ParseChoice(p, text); break;
        case Flag:
            // Empty text counts as on, as do "on" and anything other than "off" that passes this
            // test.
            if (text != "on" && text != "off" && !text.empty()) {
                throw Error("--" + std::string(p.name) + " is on or off, not \"" + text + "\"");
            }
            numbers_[i] = text == "off" ? 0 : 1;
            break;
        // Parsed and then written back out, so the slot holds the normalised form that Shown
        // returns. Parse errors come from ParseCurvePoints before anything is assigned.
        case Points: texts_[i] = WriteCurvePoints(ParseCurvePoints(text)); break;
    }
}

void AdjustSettings::SetNumber(std::string_view parameter, double value) {
    const size_t i = IndexOf(parameter);
    const AdjustParameter& p = adjustment_->parameters[i];
    // Clamps silently and never rounds. A Points parameter's range is 0..0, so any number given to
    // it becomes 0.
    numbers_[i] = std::clamp(value, p.minimum, p.maximum);
}

double AdjustSettings::Number(std::string_view parameter) const { return numbers_[IndexOf(parameter)]; }

const std::string& AdjustSettings::Text(std::string_view parameter) const { return texts_[IndexOf(parameter)]; }

std::string AdjustSettings::Shown(std::string_view parameter) const {
    const size_t i = IndexOf(parameter);
    const AdjustParameter& p = adjustment_->parameters[i];
    switch (p.kind) {
        case ParameterKind::Number: return Written(numbers_[i], p.decimals);
        // The stored index is truncated to pick the name, so it must lie within choices.
        case Choice: return std::string(p.choices[size_t(numbers_[i])]);
        case Flag: return numbers_[i] != 0 ? "on" : "off";
        case Points: return texts_[i];
    }
    return {};
}

namespace {

// result = source + (adjusted - source) * mask / 255, rounded; result may be source.
void BlendByMask(const Bitmap& source, const Bitmap& adjusted, const uint8_t* mask, Bitmap& result) {
    // The mask holds one byte per pixel with rows width bytes apart, and all three bytes of a
    // pixel share its weight. With m = 128, from 0 and to 255: (255 × 128 + 127) / 255 = 128. m =
    // 0 gives from exactly and 255 gives to. Each byte is read before the same index is written,
    // so result may be source.
    const size_t width = size_t(source.Width());
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* from = source.ScanLine(y);
        const uint8_t* to = adjusted.ScanLine(y);
        const uint8_t* weights = mask + size_t(y) * width;
        uint8_t* out = result.RawScanLine(y);
        for (size_t i = 0; i < width * 3; ++i) {
            const unsigned m = weights[i / 3];
            out[i] = uint8_t((from[i] * (255 - m) + to[i] * m + 127) / 255);
        }
    }
    // The whole picture is marked dirty, because every byte may have changed.
    result.MarkDirty(result.Bounds());
}

}  // namespace

void ApplyAdjustment(const AdjustSettings& settings, const Bitmap& source, Bitmap& result, const uint8_t* mask) {
    const Adjustment& adjustment = settings.Of();
    const bool inPlace = &source == &result;
    // Runs straight into result when there is no mask and either result is a separate bitmap or
    // the adjustment is per pixel. In place and not per pixel, as with sharpen, falls through to a
    // temporary, as does any masked run.
    if (!mask && (!inPlace || adjustment.perPixel)) {
        if (!inPlace && (result.Width() != source.Width() || result.Height() != source.Height())) {
            // Unfilled leaves the contents undefined, so run must write every byte.
            result = Bitmap::Unfilled(source.Width(), source.Height());
        }
        adjustment.run(source, result, settings);
        return;
    }
    Bitmap adjusted = Bitmap::Unfilled(source.Width(), source.Height());
    adjustment.run(source, adjusted, settings);
    if (!mask) {
        // The swap hands result the new pixels; its old buffer goes with adjusted.
        result.Exchange(adjusted);
        return;
    }
    // A copy gives result source's size before the blend writes each row.
    if (!inPlace) result = source;
    BlendByMask(source, adjusted, mask, result);
}

}  // namespace dotsmith
