#include "core/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/Numbers.h"

namespace dotsmith {

std::string PixelsToInchesText(int64_t pixels, char decimalPoint) {
    // Ten-thousandths of an inch, rounded in whole numbers so that ties are
    // exact; 128 bits so that any typed size converts without wrapping.
    using Wide = __int128;
    const Wide scaled = Wide(pixels) * 10000;
    Wide quotient = scaled / kPixelsPerInch;
    const Wide remainder = scaled % kPixelsPerInch;
    const Wide twiceRemainder = 2 * (remainder < 0 ? -remainder : remainder);
    const Wide away = scaled < 0 ? -1 : 1;
    if (twiceRemainder > kPixelsPerInch || (twiceRemainder == kPixelsPerInch && quotient % 2 != 0)) {
        quotient += away;
    }
    const Wide magnitude = quotient < 0 ? -quotient : quotient;
    const auto whole = uint64_t(magnitude / 10000);
    const auto fraction = int(magnitude % 10000);
    std::string text = quotient < 0 ? "-" : "";
    text += std::to_string(whole);
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text.push_back(decimalPoint);
        text += digits;
    }
    return text;
}

int64_t InchesToPixels(double inches) {
    // Far beyond any picture, yet exactly representable: larger sizes saturate
    // here and are refused by the size check with the rest.
    constexpr double kLimit = 0x1p62;
    const double pixels = inches * kPixelsPerInch;
    if (std::isnan(pixels)) return int64_t(kLimit);
    return RoundHalfEven64(std::clamp(pixels, -kLimit, kLimit));
}

}  // namespace dotsmith
