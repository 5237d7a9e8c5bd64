#include "adjust/ColourAdjust.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Numbers.h"
#include "effects/RowBands.h"

namespace dotsmith {

namespace {

// Runs rowWork(in, out, width) over every row of source into result, which
// has source's size and may be source itself, in bands of rows on the cores.
template <typename RowWork>
void ForEachPixelRow(const Bitmap& source, Bitmap& result, RowWork rowWork) {
    ForEachRowBand(source.Height(), int64_t(source.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) rowWork(source.ScanLine(y), result.RawScanLine(y), source.Width());
    });
    result.MarkDirty(result.Bounds());
}

// Rec. 709's weights in 16-bit fixed point; they add up to 65536.
constexpr uint32_t kRedLuma = 13933;
constexpr uint32_t kGreenLuma = 46871;
constexpr uint32_t kBlueLuma = 4732;

void GreyscaleRow(const uint8_t* in, uint8_t* out, int width) {
    for (size_t i = 0; i < size_t(width) * 3; i += 3) {
        const uint32_t luma = (kBlueLuma * in[i] + kGreenLuma * in[i + 1] + kRedLuma * in[i + 2] + 32768) >> 16;
        out[i] = out[i + 1] = out[i + 2] = uint8_t(luma);
    }
}

// The sepia matrix, one row per output channel in blue, green, red order,
// each row's weights for blue, green, red.
constexpr float kSepia[3][3] = {{0.131f, 0.534f, 0.272f}, {0.168f, 0.686f, 0.349f}, {0.189f, 0.769f, 0.393f}};

void SepiaRow(const uint8_t* in, uint8_t* out, int width) {
    for (size_t i = 0; i < size_t(width) * 3; i += 3) {
        const float b = in[i], g = in[i + 1], r = in[i + 2];
        for (size_t c = 0; c < 3; ++c) {
            const float v = kSepia[c][0] * b + kSepia[c][1] * g + kSepia[c][2] * r;
            out[i + c] = uint8_t(std::min(v + 0.5f, 255.0f));
        }
    }
}

struct Hsl {
    float h;  // 0..6: sixths of a turn
    float s;  // 0..1
    float l;  // 0..1
};

Hsl ToHsl(float r, float g, float b) {
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float l = (high + low) / 2;
    const float d = high - low;
    if (d == 0) return {0, 0, l};
    const float s = l > 0.5f ? d / (2 - high - low) : d / (high + low);
    float h = 0;
    if (high == r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (high == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    return {h, s, l};
}

// One channel of an HSL colour: the hue's place h (0..6) between p and q.
float HueChannel(float p, float q, float h) {
    if (h < 0) h += 6;
    if (h >= 6) h -= 6;
    if (h < 1) return p + (q - p) * h;
    if (h < 3) return q;
    if (h < 4) return p + (q - p) * (4 - h);
    return p;
}

uint8_t ToByte(float v) { return uint8_t(std::clamp(v * 255 + 0.5f, 0.0f, 255.0f)); }

void StoreHsl(const Hsl& c, uint8_t* pixel) {
    if (c.s == 0) {
        pixel[0] = pixel[1] = pixel[2] = ToByte(c.l);
        return;
    }
    const float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    const float p = 2 * c.l - q;
    pixel[2] = ToByte(HueChannel(p, q, c.h + 2));
    pixel[1] = ToByte(HueChannel(p, q, c.h));
    pixel[0] = ToByte(HueChannel(p, q, c.h - 2));
}

// The values as the row loop uses them: the hue in sixths of a turn, the
// saturation as a factor, the lightness as a fraction.
struct HslChange {
    float hueTurn;
    float saturationFactor;
    float lightness;
    bool colourise;
    float colouriseHue;
    float colouriseSaturation;
};

HslChange ChangeOf(const HslValues& values) {
    const double colourHue = std::fmod(std::fmod(values.hue, 360) + 360, 360);
    return {float(values.hue / 60), float(1 + values.saturation / 100), float(values.lightness / 100),
            values.colourise, float(colourHue / 60), float((values.saturation + 100) / 200)};
}

float MoveLightness(float l, float lightness) { return lightness > 0 ? l + (1 - l) * lightness : l * (1 + lightness); }

void HslRow(const uint8_t* in, uint8_t* out, int width, const HslChange& change) {
    constexpr float kByte = 1.0f / 255;
    for (size_t i = 0; i < size_t(width) * 3; i += 3) {
        Hsl c = ToHsl(in[i + 2] * kByte, in[i + 1] * kByte, in[i] * kByte);
        if (change.colourise) {
            c.h = change.colouriseHue;
            c.s = change.colouriseSaturation;
        } else {
            c.h += change.hueTurn;
            if (c.h >= 6) c.h -= 6;
            if (c.h < 0) c.h += 6;
            // Beyond full saturation the channels are clipped one by one.
            c.s *= change.saturationFactor;
        }
        c.l = MoveLightness(c.l, change.lightness);
        StoreHsl(c, out + i);
    }
}

}  // namespace

void Greyscale(const Bitmap& source, Bitmap& result) { ForEachPixelRow(source, result, GreyscaleRow); }

void Sepia(const Bitmap& source, Bitmap& result) { ForEachPixelRow(source, result, SepiaRow); }

void AdjustHsl(const Bitmap& source, Bitmap& result, const HslValues& values) {
    const HslChange change = ChangeOf(values);
    ForEachPixelRow(source, result,
                    [&change](const uint8_t* in, uint8_t* out, int width) { HslRow(in, out, width, change); });
}

}  // namespace dotsmith
