#pragma once
// The adjustments that map each channel's byte through a table of 256
// entries: levels, curves, brightness and contrast, invert; and the
// histograms that Auto reads.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "effects/ToneRows.h"

namespace dotsmith {

// Which channels a table applies to; the others keep their bytes.
enum class ToneChannel { All, Red, Green, Blue };
// The command line's and the dialogs' names, in ToneChannel's order.
inline constexpr std::array<std::string_view, 4> kToneChannelNames = {"rgb", "red", "green", "blue"};

PixelTables TablesForChannel(const ByteTable& table, ToneChannel channel);

struct LevelsValues {
    double black = 0;  // input bytes at or below become outBlack
    double white = 255;  // input bytes at or above become outWhite
    double gamma = 1;  // above 1 lightens the middle tones
    double outBlack = 0;
    double outWhite = 255;
};
// out = outBlack + (outWhite - outBlack) * t^(1 / gamma), where t is the
// input's place between black and white, clamped to 0..1; where black equals
// white, every byte above it counts as white.
ByteTable LevelsTable(const LevelsValues& levels);

// brightness and contrast in -100..100: a straight line through the middle
// grey whose slope is tan(pi * (contrast + 100) / 400), lifted by brightness
// percent of the whole range.
ByteTable BrightnessContrastTable(double brightness, double contrast);

ByteTable InvertTable();

struct CurvePoint {
    int x = 0;
    int y = 0;
    bool operator==(const CurvePoint&) const = default;
};
// "x,y:x,y:..." with each number a whole 0..255 and the x all different, at
// least two points; they come back ordered by x. Throws Error saying what is
// wrong otherwise.
std::vector<CurvePoint> ParseCurvePoints(std::string_view text);
std::string WriteCurvePoints(std::span<const CurvePoint> points);
// The smooth curve through points (ordered by x) that rises or falls only
// where they do: a monotone cubic, with Fritsch and Carlson's tangents. Flat
// before the first point and after the last.
ByteTable CurveTable(std::span<const CurvePoint> points);

using Histogram = std::array<uint64_t, 256>;
struct PictureHistograms {
    Histogram red{};
    Histogram green{};
    Histogram blue{};
    Histogram all{};  // the three channels counted together
    const Histogram& Of(ToneChannel channel) const;
};
PictureHistograms HistogramsOf(const Bitmap& picture);

struct StretchEnds {
    int black = 0;
    int white = 255;
};
// The bytes that Auto takes as black and white: the darkest and the lightest
// once clipPercent of the counts are set aside at each end. A histogram with
// nothing between them (a flat picture) gives 0 and 255, which change nothing.
StretchEnds AutoEnds(const Histogram& histogram, double clipPercent);

}  // namespace dotsmith
