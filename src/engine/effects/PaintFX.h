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
};

// The tone curve of Split Light, which the canvas builds once and keeps:
// entry i = round(255 * sin(i / 255 * pi / 2)). It lifts the mid-tones.
using SplitLightCurve = std::array<uint8_t, 256>;
SplitLightCurve MakeSplitLightCurve();
// Replaces every byte of the bitmap by its curve entry, count times over.
void ApplySplitLight(Bitmap& bitmap, int count, const SplitLightCurve& curve);

}  // namespace dotsmith
