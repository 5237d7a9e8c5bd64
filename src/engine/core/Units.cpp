#include "core/Units.h"

#include <cstdlib>

#include "core/Numbers.h"

namespace dotsmith {

std::string PixelsToInchesText(int64_t pixels, char decimalPoint) {
    // Ten-thousandths of an inch, rounded in whole numbers so that ties are exact.
    const int64_t scaled = pixels * 10000;
    int64_t quotient = scaled / kPixelsPerInch;
    const int64_t twiceRemainder = 2 * std::llabs(scaled % kPixelsPerInch);
    const int64_t away = scaled < 0 ? -1 : 1;
    if (twiceRemainder > kPixelsPerInch || (twiceRemainder == kPixelsPerInch && quotient % 2 != 0)) {
        quotient += away;
    }
    const int64_t whole = std::llabs(quotient) / 10000;
    int64_t fraction = std::llabs(quotient) % 10000;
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

int64_t InchesToPixels(double inches) { return RoundHalfEven64(inches * kPixelsPerInch); }

}  // namespace dotsmith
