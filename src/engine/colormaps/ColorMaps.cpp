#include "colormaps/ColorMaps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr int kMapSize = 152;

struct Rgb {
    double r, g, b;
};

// Fully saturated colour of a hue in degrees (0 red, 60 yellow, 120 green, ...).
Rgb HueColour(double hue) {
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
    const double x = 1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0);
    switch (int(hue / 60.0)) {
        case 0: return {1, x, 0};
        case 1: return {x, 1, 0};
        case 2: return {0, 1, x};
        case 3: return {0, x, 1};
        case 4: return {x, 0, 1};
        default: return {1, 0, x};
    }
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour ToColour(Rgb c) {
    return RGB(ClampByte(RoundHalfEven(c.r * 255)), ClampByte(RoundHalfEven(c.g * 255)),
               ClampByte(RoundHalfEven(c.b * 255)));
}

}  // namespace

Bitmap DefaultColorMap() {
    constexpr int kSaturatedTop = 75;     // rows 75 and 76 are the pure hues
    constexpr int kSaturatedBottom = 76;
    constexpr double kFade = 0.9725;      // the outermost rows stop just short of white and black
    constexpr Rgb kWhiteRgb{1, 1, 1};
    constexpr Rgb kBlackRgb{0, 0, 0};
    Bitmap map(kMapSize, kMapSize);
    for (int x = 0; x < kMapSize; ++x) {
        // Hue falls from a little past red through magenta, blue, cyan, green
        // and yellow back to red.
        const Rgb hue = HueColour(360.0 - 360.0 * (x + 4) / (kMapSize + 4));
        for (int y = 0; y < kMapSize; ++y) {
            Rgb c = hue;
            if (y < kSaturatedTop) c = Mix(hue, kWhiteRgb, kFade * (kSaturatedTop - y) / kSaturatedTop);
            if (y > kSaturatedBottom) {
                c = Mix(hue, kBlackRgb, kFade * (y - kSaturatedBottom) / (kMapSize - 1 - kSaturatedBottom));
            }
            map.SetPixel(x, y, ToColour(c));
        }
    }
    map.SetModified(false);
    return map;
}

Bitmap AmbientColorMap() {
    constexpr double kLow = 3.0 / 255, kRedHigh = 252.0 / 255, kRedLow = 4.0 / 255, kHigh = 251.0 / 255;
    Bitmap map(kMapSize, kMapSize);
    for (int y = 0; y < kMapSize; ++y) {
        const double down = double(y) / (kMapSize - 1);
        for (int x = 0; x < kMapSize; ++x) {
            const double across = double(x) / (kMapSize - 1);
            const Rgb c{kRedHigh + (kRedLow - kRedHigh) * across, kLow + (kHigh - kLow) * down,
                        kLow + (kHigh - kLow) * across};
            map.SetPixel(x, y, ToColour(c));
        }
    }
    map.SetModified(false);
    return map;
}

Bitmap CircularColorMap() {
    constexpr int kWidth = 153;
    constexpr double kCentreX = 76.0, kCentreY = 75.5;  // pixel centres: 153 columns, 152 rows
    constexpr double kRadius = 73.0;
    constexpr double kBevel = 3.0;
    constexpr Rgb kGrey{0.5, 0.5, 0.5};
    Bitmap map(kWidth, kMapSize);
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x - kCentreX;
            const double dy = y - kCentreY;
            const double r = std::hypot(dx, dy);
            Colour c = kBlack;
            if (r <= kRadius - kBevel) {
                // Angle clockwise from the top, as the screen's y grows downwards.
                const double hue = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
                c = ToColour(Mix(kGrey, HueColour(hue), r / (kRadius - kBevel)));
            } else if (r <= kRadius) {
                // The rim is lit from the top left.
                const double light = 0.5 - 0.4 * (dx + dy) / (std::sqrt(2.0) * r);
                c = ToColour({light, light, light});
            }
            map.SetPixel(x, y, c);
        }
    }
    map.SetModified(false);
    return map;
}

}  // namespace dotsmith
