/*
 * Helpers for the format tests: the palettes of the 8 x 6 pattern the data files hold, a builder
 * that paints that pattern from any palette, the path to a data file, and a picture comparison
 * that allows a per-channel tolerance and reports the first pixel outside it.
 */
#pragma once
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "surface/Bitmap.h"

namespace dotsmith::testing {

// The pictures tests/data/make_fixtures.py writes: an 8 x 6 pattern of four
// colours, index(x, y) = (x / 2 + y) % 4.
inline constexpr std::array<Colour, 4> kPatternColours = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                                           RGB(255, 255, 0)};
inline constexpr std::array<Colour, 4> kPatternGreys = {RGB(0, 0, 0), RGB(85, 85, 85), RGB(170, 170, 170),
                                                         RGB(255, 255, 255)};
inline constexpr std::array<Colour, 2> kPatternMono = {kBlack, kWhite};

template <size_t N>
Bitmap PatternOf(const std::array<Colour, N>& colours) {
    // Pixel (5, 3) takes index (2 + 3) % 4 = 1, which is green in kPatternColours; with the two
    // mono colours the index is taken mod 2.
    Bitmap b(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) b.SetPixel(x, y, colours[size_t(x / 2 + y) % N]);
    return b;
}

inline std::string FixturePath(const std::string& name) {
    // The build supplies the data directory as DOTSMITH_TEST_DATA.
    return std::string(DOTSMITH_TEST_DATA) + "/formats/" + name;
}

// Every channel of every pixel within tolerance; reports the first miss.
inline ::testing::AssertionResult SamePicture(const Bitmap& expected, const Bitmap& actual, int tolerance = 0) {
    // The sizes are compared first, so the pixel loop never reads outside either picture.
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                             << expected.Width() << "x" << expected.Height();
    }
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            const Colour e = expected.Pixel(x, y), a = actual.Pixel(x, y);
            // The worst channel decides: with tolerance 2, (255,0,0) against (253,1,0) passes.
            const int worst = std::max({std::abs(RedOf(e) - RedOf(a)), std::abs(GreenOf(e) - GreenOf(a)),
                                        std::abs(BlueOf(e) - BlueOf(a))});
            if (worst > tolerance) {
                char text[96];
                // Both colours print as six hex digits in the BBGGRR order the label gives.
                std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, expected %06X (BBGGRR)", x, y, a, e);
                return ::testing::AssertionFailure() << text;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace dotsmith::testing
