#pragma once
#include <cstdint>
#include <string>

namespace dotsmith {

// Sizes typed in inches are converted at a fixed 96 pixels per inch.
constexpr int kPixelsPerInch = 96;

// pixels / 96 rounded to 4 decimals (ties to even) in its shortest decimal
// form: 250 -> "2.6042", 456 -> "4.75", 96 -> "1".
std::string PixelsToInchesText(int64_t pixels, char decimalPoint = '.');
// inches * 96 rounded to the nearest whole pixel, ties to even; values beyond
// 2^62 pixels (and NaN) saturate, so that a size check refuses them.
int64_t InchesToPixels(double inches);

}  // namespace dotsmith
