#pragma once
#include <cmath>
#include <cstdint>

namespace dotsmith {

// Nearest integer, ties to even (the default floating-point rounding mode).
// Every rule that says "round" means this, never std::round.
inline int RoundHalfEven(double v) { return int(std::nearbyint(v)); }
inline int64_t RoundHalfEven64(double v) { return int64_t(std::nearbyint(v)); }

constexpr uint8_t ClampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : uint8_t(v); }

// The upper bound is tested first, so a range with low > high yields high.
template <typename T>
constexpr T ClampRange(T value, T low, T high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

}  // namespace dotsmith
