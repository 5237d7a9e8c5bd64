/*
 * Builds 256-entry byte tables for levels, brightness and contrast, inversion and monotone curves,
 * and counts the histograms that Auto reads. Each table maker hands a rule to TableOf, which
 * evaluates it at every byte in rising order and clamps and rounds the result. TablesForChannel
 * then places one table on one byte of each pixel and leaves the others as they are. Curve points
 * are parsed from and written to the "x,y:x,y" text form. AutoEnds reads one histogram and picks
 * the stretch ends.
 */
#include "adjust/ToneMaps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/Error.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

template <typename Rule>
ByteTable TableOf(Rule rule) {
    ByteTable table{};
    // The clamp comes before the rounding and the cast, so a rule that overshoots, such as a steep
    // contrast, gives 0 or 255 rather than wrapping.
    for (int c = 0; c < 256; ++c) table[size_t(c)] = uint8_t(RoundHalfEven(std::clamp(rule(double(c)), 0.0, 255.0)));
    return table;
}

// The byte's index within a pixel's blue, green, red order.
int ByteOf(ToneChannel channel) {
    switch (channel) {
        case ToneChannel::Red: return 2;
        case ToneChannel::Green: return 1;
        case ToneChannel::Blue: return 0;
        case ToneChannel::All: break;
    }
    // Only All reaches this line, and TablesForChannel returns before it asks about All.
    return -1;
}

}  // namespace

PixelTables TablesForChannel(const ByteTable& table, ToneChannel channel) {
    if (channel == ToneChannel::All) return {table, table, table};
    ByteTable identity{};
    for (int c = 0; c < 256; ++c) identity[size_t(c)] = uint8_t(c);
    PixelTables tables{identity, identity, identity};
    // Red, for example, puts the table at index 2, the third byte, and keeps identity on blue and
    // green.
    tables[size_t(ByteOf(channel))] = table;
    return tables;
}

ByteTable LevelsTable(const LevelsValues& levels) {
    return TableOf([&](double c) {
        double t = 0;
        // Testing black first also handles black equal to white: a byte equal to both becomes
        // outBlack. The division below only runs when black < c < white, so it never divides by
        // zero.
        if (c <= levels.black) t = 0;
        else if (c >= levels.white) t = 1;
        else t = (c - levels.black) / (levels.white - levels.black);
        // With black 50, white 200 and gamma 1, byte 125 gives t = 0.5 and 127.5 before rounding.
        // With gamma 2, t = 0.25 becomes 0.5.
        return levels.outBlack + (levels.outWhite - levels.outBlack) * std::pow(t, 1 / levels.gamma);
    });
}

ByteTable BrightnessContrastTable(double brightness, double contrast) {
    // At a contrast of 100 the slope is so steep that every byte goes to an end.
    const double slope = std::tan(std::numbers::pi * (contrast + 100) / 400);
    // The line pivots on byte 127.5. At contrast 0 and brightness 0 the slope is tan(pi/4) = 1, so
    // each byte maps to itself. Brightness 20 adds 51 levels. At contrast -100 the slope is 0, and
    // every byte becomes 127.5 plus the brightness lift.
    return TableOf([&](double c) { return ((c / 255 - 0.5) * slope + 0.5 + brightness / 100) * 255; });
}

ByteTable InvertTable() {
    return TableOf([](double c) { return 255 - c; });
}

namespace {

int ParsePointNumber(std::string_view text, std::string_view point) {
    int value = -1;
    const auto [stop, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars rejects signs, spaces and an empty range, and the stop check rejects trailing
    // characters, so "12a" and "+5" both fail.
    if (text.empty() || problem != std::errc() || stop != text.data() + text.size() || value < 0 || value > 255) {
        throw Error("a curve point is written x,y with both whole numbers from 0 to 255, not \"" +
                    std::string(point) + "\"");
    }
    return value;
}

CurvePoint ParseCurvePoint(std::string_view point) {
    const size_t comma = point.find(',');
    // A point with no comma is passed in empty, so the error quotes the whole point.
    if (comma == std::string_view::npos) ParsePointNumber({}, point);
    // Everything after the first comma is read as y, so "1,2,3" fails on "2,3".
    return {ParsePointNumber(point.substr(0, comma), point), ParsePointNumber(point.substr(comma + 1), point)};
}

}  // namespace

std::vector<CurvePoint> ParseCurvePoints(std::string_view text) {
    std::vector<CurvePoint> points;
    while (true) {
        const size_t colon = text.find(':');
        // The last piece has no colon after it. A trailing colon, as in "0,0:", leaves an empty
        // piece, which throws.
        points.push_back(ParseCurvePoint(text.substr(0, colon)));
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (points.size() < 2) throw Error("a curve needs at least two points, such as 0,0:255,255");
    // Sorting puts equal x side by side, so comparing neighbours finds every duplicate.
    std::sort(points.begin(), points.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i].x == points[i - 1].x) {
            throw Error("two curve points share the input " + std::to_string(points[i].x) +
                        "; each input takes one output");
        }
    }
    return points;
}

std::string WriteCurvePoints(std::span<const CurvePoint> points) {
    std::string text;
    for (const CurvePoint& p : points) {
        text += (text.empty() ? "" : ":") + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return text;
}

namespace {

// Fritsch and Carlson's tangents: the mean of the neighbouring secants, zero
// at a peak or a valley, scaled back where they would overshoot.
std::vector<double> MonotoneTangents(std::span<const CurvePoint> points) {
    // Needs at least two points with strictly rising x, as ParseCurvePoints returns them. With
    // fewer points, secant[n - 2] has no element to read.
    const size_t n = points.size();
    std::vector<double> secant(n - 1);
    for (size_t k = 0; k + 1 < n; ++k) {
        secant[k] = double(points[k + 1].y - points[k].y) / (points[k + 1].x - points[k].x);
    }
    std::vector<double> tangent(n);
    tangent[0] = secant[0];
    tangent[n - 1] = secant[n - 2];
    for (size_t k = 1; k + 1 < n; ++k) {
        // When neighbouring secants differ in sign or one of them is zero, the point is a peak,
        // valley or flat, so its tangent is 0.
        tangent[k] = secant[k - 1] * secant[k] <= 0 ? 0 : (secant[k - 1] + secant[k]) / 2;
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        if (secant[k] == 0) {
            // A flat segment forces both of its end tangents to zero, so the cubic stays flat
            // across it.
            tangent[k] = tangent[k + 1] = 0;
            continue;
        }
        const double a = tangent[k] / secant[k];
        const double b = tangent[k + 1] / secant[k];
        const double length = std::hypot(a, b);
        // Tangents outside the circle of radius 3, in units of the secant, are pulled back onto
        // it. For secant 1 and tangents 3 and 3 the length is 4.24, and each tangent becomes about
        // 2.12.
        if (length > 3) {
            tangent[k] = 3 / length * a * secant[k];
            tangent[k + 1] = 3 / length * b * secant[k];
        }
    }
    return tangent;
}

double Hermite(const CurvePoint& from, const CurvePoint& to, double tangentFrom, double tangentTo, double x) {
    const double h = to.x - from.x;
    const double t = (x - from.x) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * from.y + (t3 - 2 * t2 + t) * h * tangentFrom + (-2 * t3 + 3 * t2) * to.y +
           (t3 - t2) * h * tangentTo;
}

}  // namespace

ByteTable CurveTable(std::span<const CurvePoint> points) {
    const std::vector<double> tangent = MonotoneTangents(points);
    // k lasts across calls because TableOf asks for x from 0 upward. The segment search therefore
    // only moves forward.
    size_t k = 0;
    return TableOf([&](double x) -> double {
        if (x <= points.front().x) return points.front().y;
        if (x >= points.back().x) return points.back().y;
        while (x > points[k + 1].x) ++k;
        return Hermite(points[k], points[k + 1], tangent[k], tangent[k + 1], x);
    });
}

const Histogram& PictureHistograms::Of(ToneChannel channel) const {
    switch (channel) {
        case ToneChannel::Red: return red;
        case ToneChannel::Green: return green;
        case ToneChannel::Blue: return blue;
        case ToneChannel::All: break;
    }
    return all;
}

PictureHistograms HistogramsOf(const Bitmap& picture) {
    PictureHistograms counts;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.ScanLine(y);
        // Pixels are three bytes in blue, green, red order.
        for (size_t i = 0; i < picture.RowBytes(); i += 3) {
            ++counts.blue[row[i]];
            ++counts.green[row[i + 1]];
            ++counts.red[row[i + 2]];
        }
    }
    // all counts each pixel three times, once per channel.
    for (size_t c = 0; c < 256; ++c) counts.all[c] = counts.red[c] + counts.green[c] + counts.blue[c];
    return counts;
}

StretchEnds AutoEnds(const Histogram& histogram, double clipPercent) {
    uint64_t total = 0;
    for (uint64_t count : histogram) total += count;
    const double clipped = double(total) * clipPercent / 100;
    // The first byte from an end past which more than the clipped share lies.
    const auto reach = [&](int from, int step) {
        uint64_t seen = 0;
        for (int c = from; c >= 0 && c <= 255; c += step) {
            seen += histogram[size_t(c)];
            // With clipPercent 0, this returns the first byte that has any count. An empty
            // histogram never passes, and the lambda returns its starting byte.
            if (double(seen) > clipped) return c;
        }
        return from;
    };
    const StretchEnds ends{reach(0, 1), reach(255, -1)};
    // A picture that is all byte 128 gives black = white = 128, so the defaults 0 and 255 are
    // returned.
    if (ends.black >= ends.white) return {};
    return ends;
}

}  // namespace dotsmith
