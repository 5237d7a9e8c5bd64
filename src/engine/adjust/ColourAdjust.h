#pragma once
// The adjustments that compute each pixel from its three channels together:
// greyscale, sepia, hue, saturation and lightness.
#include "surface/Bitmap.h"

namespace dotsmith {

// Every pixel becomes its Rec. 709 luma, 0.2126 R + 0.7152 G + 0.0722 B.
void Greyscale(const Bitmap& source, Bitmap& result);

// Every pixel through the sepia toning matrix, rows for red, green, blue:
//   0.393 0.769 0.189 / 0.349 0.686 0.168 / 0.272 0.534 0.131
void Sepia(const Bitmap& source, Bitmap& result);

struct HslValues {
    double hue = 0;         // degrees, -180..180: turns every hue by this much
    double saturation = 0;  // -100..100: percent more or less saturation
    double lightness = 0;   // -100..100: percent of the way to white or black
    // Every pixel takes the hue (read 0..360) and the saturation
    // (saturation + 100) / 2 percent, keeping its lightness.
    bool colourise = false;
};
// Through the HSL model: hue turned (wrapping around), saturation scaled,
// lightness moved, then back to RGB, each channel clamped.
void AdjustHsl(const Bitmap& source, Bitmap& result, const HslValues& values);

}  // namespace dotsmith
