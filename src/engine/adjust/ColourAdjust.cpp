#include "adjust/ColourAdjust.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "adjust/CpuLoops.h"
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

// The values as the row loop uses them, each a scale and an offset so that
// the loop holds no choice that depends on them: hue' = hue * keep + turn
// (sixths of a turn), saturation' = saturation * scale + add, lightness' =
// lightness * scale + add.
struct HslChange {
    float hueKeep;
    float hueTurn;
    float saturationScale;
    float saturationAdd;
    float lightnessScale;
    float lightnessAdd;
};

HslChange ChangeOf(const HslValues& values) {
    const auto lightness = float(values.lightness / 100);
    const float lightnessScale = lightness > 0 ? 1 - lightness : 1 + lightness;
    const float lightnessAdd = lightness > 0 ? lightness : 0;
    if (values.colourise) {
        const double colourHue = std::fmod(std::fmod(values.hue, 360) + 360, 360);
        return {0, float(colourHue / 60), 0, float((values.saturation + 100) / 200), lightnessScale, lightnessAdd};
    }
    return {1, float(values.hue / 60), float(1 + values.saturation / 100), 0, lightnessScale, lightnessAdd};
}

// Rows are worked in blocks of pixels taken apart into one array per
// channel, so that the arithmetic below runs on whole vectors; every choice
// in it is a select, not a branch.
constexpr int kBlock = 256;

struct Planes {
    alignas(32) float r[kBlock];
    alignas(32) float g[kBlock];
    alignas(32) float b[kBlock];
};

// A hue's place (sixths of a turn, above -12) brought into 0..6; made
// positive first, so that truncating is flooring.
DOTSMITH_LOOP_BODY float Wrapped(float h) {
    const float above = h + 12;
    return above - 6 * float(int(above * (1.0f / 6)));
}

// One channel of an HSL colour: its hue place t (0..6) between p and q.
DOTSMITH_LOOP_BODY float HueChannel(float p, float q, float t) {
    return p + (q - p) * std::max(std::min(std::min(t, 4 - t), 1.0f), 0.0f);
}

// A channel 0..1 as the byte it rounds to, still as a float.
DOTSMITH_LOOP_BODY float ByteValue(float v) { return std::max(std::min(v * 255 + 0.5f, 255.0f), 0.0f); }

DOTSMITH_LOOP_BODY void HslPlanes(Planes& c, int count, const HslChange& change) {
    constexpr float kByte = 1.0f / 255;
    for (int i = 0; i < count; ++i) {
        const float r = c.r[i] * kByte, g = c.g[i] * kByte, b = c.b[i] * kByte;
        const float high = std::max(std::max(r, g), b);
        const float low = std::min(std::min(r, g), b);
        const float d = high - low;
        const float l = (high + low) / 2;
        // Divisions outside the selects, so that they run on whole vectors.
        const float perSpread = 1 / (d == 0 ? 1 : d);
        const float perBase = 1 / (d == 0 ? 1 : l > 0.5f ? 2 - high - low : high + low);
        float s = d * perBase;
        const float fromRed = (g - b) * perSpread;
        const float fromGreen = (b - r) * perSpread + 2;
        const float fromBlue = (r - g) * perSpread + 4;
        float h = high == r ? fromRed : high == g ? fromGreen : fromBlue;
        h = Wrapped(h * change.hueKeep + change.hueTurn);
        // Beyond full saturation the channels are clipped one by one.
        s = s * change.saturationScale + change.saturationAdd;
        const float m = l * change.lightnessScale + change.lightnessAdd;
        const float q = m < 0.5f ? m * (1 + s) : m + s - m * s;
        const float p = 2 * m - q;
        c.r[i] = ByteValue(HueChannel(p, q, Wrapped(h + 2)));
        c.g[i] = ByteValue(HueChannel(p, q, h));
        c.b[i] = ByteValue(HueChannel(p, q, Wrapped(h - 2)));
    }
}

// The sepia matrix's rows for red, green and blue, each of weights for red,
// green and blue.
struct SepiaMatrix {
    float r[3] = {0.393f, 0.769f, 0.189f};
    float g[3] = {0.349f, 0.686f, 0.168f};
    float b[3] = {0.272f, 0.534f, 0.131f};
};

DOTSMITH_LOOP_BODY void SepiaPlanes(Planes& c, int count, const SepiaMatrix& m) {
    for (int i = 0; i < count; ++i) {
        const float r = c.r[i], g = c.g[i], b = c.b[i];
        c.r[i] = std::min(m.r[0] * r + m.r[1] * g + m.r[2] * b + 0.5f, 255.0f);
        c.g[i] = std::min(m.g[0] * r + m.g[1] * g + m.g[2] * b + 0.5f, 255.0f);
        c.b[i] = std::min(m.b[0] * r + m.b[1] * g + m.b[2] * b + 0.5f, 255.0f);
    }
}

// Takes each block of a row apart into planes, runs planeWork on them and
// puts the bytes (truncated: planeWork rounds) back together.
template <auto planeWork, typename Values>
DOTSMITH_LOOP_BODY void PlanarRow(const uint8_t* in, uint8_t* out, int width, const Values& values) {
    Planes planes;
    for (int first = 0; first < width; first += kBlock) {
        const int count = std::min(kBlock, width - first);
        const uint8_t* from = in + size_t(first) * 3;
        for (int i = 0; i < count; ++i) {
            planes.b[i] = from[3 * i];
            planes.g[i] = from[3 * i + 1];
            planes.r[i] = from[3 * i + 2];
        }
        planeWork(planes, count, values);
        uint8_t* to = out + size_t(first) * 3;
        for (int i = 0; i < count; ++i) {
            to[3 * i] = uint8_t(planes.b[i]);
            to[3 * i + 1] = uint8_t(planes.g[i]);
            to[3 * i + 2] = uint8_t(planes.r[i]);
        }
    }
}

template <auto planeWork, typename Values>
void PlanarRowPlain(const uint8_t* in, uint8_t* out, int width, const Values& values) {
    PlanarRow<planeWork>(in, out, width, values);
}
template <auto planeWork, typename Values>
DOTSMITH_AVX2_LOOP void PlanarRowAvx2(const uint8_t* in, uint8_t* out, int width, const Values& values) {
    PlanarRow<planeWork>(in, out, width, values);
}

// Runs planeWork over every row of source into result, as vector code for
// the processor at hand.
template <auto planeWork, typename Values>
void ForEachPlanarRow(const Bitmap& source, Bitmap& result, const Values& values) {
    const auto row = HasAvx2() ? PlanarRowAvx2<planeWork, Values> : PlanarRowPlain<planeWork, Values>;
    ForEachPixelRow(source, result,
                    [&values, row](const uint8_t* in, uint8_t* out, int width) { row(in, out, width, values); });
}

}  // namespace

void Greyscale(const Bitmap& source, Bitmap& result) { ForEachPixelRow(source, result, GreyscaleRow); }

void Sepia(const Bitmap& source, Bitmap& result) {
    ForEachPlanarRow<SepiaPlanes>(source, result, SepiaMatrix{});
}

void AdjustHsl(const Bitmap& source, Bitmap& result, const HslValues& values) {
    ForEachPlanarRow<HslPlanes>(source, result, ChangeOf(values));
}

}  // namespace dotsmith
