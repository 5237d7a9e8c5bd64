#pragma once
#include <array>
#include <cstdint>

#include "surface/Bitmap.h"
#include "core/Colour.h"

namespace dotsmith {

// The shapes of Squeeze (7..13) and Split (14, 15); the numbers are the ones
// the effects window and the squeeze brushes pass.
enum class SqueezeKind : int {
    Horizontal = 7,
    Top = 8,
    Bottom = 9,
    Diamond = 10,
    Waste = 11,
    Round = 12,
    DoubleRound = 13,
    SplitRound = 14,
    SplitWaste = 15,
};

// The effects component: whole-picture routines over 24-bit bitmaps. It keeps
// no state; the canvas owns one instance and every caller goes through it.
//
// In-place routines visit rows top to bottom and pixels left to right, and
// read the bytes as they stand at that moment, rewritten ones included: that
// order is part of each routine's result. Source and destination may be the
// same bitmap.
class TkryPaintFX {
public:
    // Colour and tone (Tone.cpp).
    void Contrast(Bitmap& bitmap, int amount) const;
    void Saturation(Bitmap& bitmap, int amount) const;
    void Brightness(Bitmap& bitmap, int amount) const;
    void ColorNoise(Bitmap& bitmap, int amount) const;
    void MonoNoise(Bitmap& bitmap, int amount) const;
    void SplitBlur(Bitmap& bitmap, int distance) const;
    void GaussianBlur(Bitmap& bitmap, int passes) const;
    void Smooth(Bitmap& bitmap, int amount) const;
    void Seamless(Bitmap& bitmap, int divisor) const;
    void Mosaic(Bitmap& bitmap, int blockSize) const;
    void Emboss(Bitmap& bitmap) const;
    void ColorsRed(Bitmap& bitmap, int low, int high) const;
    void ColorsGreen(Bitmap& bitmap, int low, int high) const;
    void ColorsBlue(Bitmap& bitmap, int low, int high) const;
    void ColorsXRed(Bitmap& bitmap, int low, int high) const;
    void ColorsXGreen(Bitmap& bitmap, int low, int high) const;
    void ColorsXBlue(Bitmap& bitmap, int low, int high) const;
    // These two give a destination of another size the source's size first.
    void Solarize(const Bitmap& source, Bitmap& destination, int threshold) const;
    void Posterize(const Bitmap& source, Bitmap& destination, int step) const;
    void KeepOnlyColor(Bitmap& bitmap, Colour colour) const;
    void RemoveColor(Bitmap& bitmap, Colour colour) const;

    // Squeezes, splits, flips and quarter turns (Squeeze.cpp). Squeeze and
    // Split draw into the destination, clipped to it, without clearing it
    // first; RotateClockwise gives the destination its turned size.
    void Squeeze(const Bitmap& source, Bitmap& destination, SqueezeKind kind, int amount) const;
    void Split(const Bitmap& source, Bitmap& destination, SqueezeKind kind, int amount) const;
    void FlipTopBottom(Bitmap& bitmap) const;
    void FlipLeftRight(Bitmap& bitmap) const;
    void RotateClockwise(const Bitmap& source, Bitmap& destination) const;

    // Distortions (Distort.cpp, Waves.cpp, Wings.cpp). Twist, Fisheye and
    // Rotate write the destination they are given, of whatever size, from
    // the source: the brushes run them on a square cut from the painting.
    // Twist and Fisheye write every pixel; Rotate leaves the pixels whose
    // source point lies outside the source. A positive angle turns clockwise.
    void Twist(const Bitmap& source, Bitmap& destination, int amount) const;
    void Fisheye(const Bitmap& source, Bitmap& destination, float amount) const;
    void Rotate(const Bitmap& source, Bitmap& destination, int centreX, int centreY, double angle) const;
    // Styles 0 ("Normal"), 1 ("Extra") and 2 ("Inference", which uses inference).
    void Wave(Bitmap& bitmap, int amount, int inference, int style) const;
    // The Wings routines give the destination the source's size and pixels,
    // then move every pixel by factor and period.
    void WingsDeep(const Bitmap& source, Bitmap& destination, double factor, int period) const;
    void WingsDown(const Bitmap& source, Bitmap& destination, double factor, int period) const;
    void WingsUp(const Bitmap& source, Bitmap& destination, double factor, int period) const;
    void WingsFold(const Bitmap& source, Bitmap& destination, double factor, int period) const;
    void WingsTouche(const Bitmap& source, Bitmap& destination, double factor, int period) const;
    void WingsFlyer(const Bitmap& source, Bitmap& destination, double factor, int period) const;
    void WingsFlipover(const Bitmap& source, Bitmap& destination, double factor, int period) const;
    void WingsWavy(const Bitmap& source, Bitmap& destination, double factor, int period) const;
    void RippleTooth(Bitmap& bitmap, int amount) const;
    // Seeds the process-wide random source from the clock, or from seed,
    // which makes a run repeatable.
    void RippleRandom(Bitmap& bitmap, int amount) const;
    void RippleRandom(Bitmap& bitmap, int amount, uint32_t seed) const;

    // Generated images and texturing (Generate.cpp, Texturize.cpp). Plasma
    // and Blend give their destination the (first) source's size.
    void Plasma(const Bitmap& source, const Bitmap& displacement, Bitmap& destination, double scale,
                double turbulence) const;
    // Overwrites every pixel with the Mandelbrot set (or the Julia set of
    // c = i) over the plane rectangle from (left, top) to (right, bottom).
    void FractalSet(Bitmap& bitmap, int iterations, double left, double top, double right, double bottom,
                    bool mandelbrot) const;
    void Triangles(Bitmap& bitmap, int size) const;
    void TexturizeTile(Bitmap& bitmap, int tileSize) const;
    void TexturizeOverlap(Bitmap& bitmap, int tileSize) const;
    void Map(Bitmap& bitmap, int height) const;
    void Blend(const Bitmap& first, const Bitmap& second, Bitmap& destination, double mix) const;
};

// FractalSet's colours by index: black, navy, green, aqua, red, purple,
// maroon, silver, grey, blue, lime, olive, fuchsia, teal, yellow, and white
// for every other index.
Colour FractalColour(int index);

// The tone curve of Split Light, which the canvas builds once and keeps:
// entry i = round(255 * sin(i / 255 * pi / 2)). It lifts the mid-tones.
using SplitLightCurve = std::array<uint8_t, 256>;
SplitLightCurve MakeSplitLightCurve();
// Replaces every byte of the bitmap by its curve entry, count times over.
void ApplySplitLight(Bitmap& bitmap, int count, const SplitLightCurve& curve);

// The canvas's Shear: row y moves right by amount * y / 100 pixels and is
// squeezed by w / (w + amount * h / 100), so the bottom row ends near the
// right edge. amount is held within 0..100; what no pixel reaches turns white.
void ApplyShear(Bitmap& bitmap, int amount);

}  // namespace dotsmith
