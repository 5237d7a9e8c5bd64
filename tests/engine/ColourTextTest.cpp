/*
 * Checks ParseColour on web hex, 0x numbers, decimal numbers and colour names, and that every name
 * ColourNames lists reads back as its own colour.
 */
#include <gtest/gtest.h>

#include "core/ColourText.h"

namespace dotsmith {
namespace {

// "#" is followed by red, green, blue, but 0x and decimal values put red in the low byte: 0x0080FF
// and 255 give red 255. Names ignore case.
TEST(ColourText, ReadsTheWebsTheScriptsAndTheNamesWay) {
    const struct {
        const char* text;
        Colour colour;
    } read[] = {
        {"#FF8000", RGB(255, 128, 0)}, {"#ff8000", RGB(255, 128, 0)}, {"0x0080FF", RGB(255, 128, 0)},
        {"0X0080ff", RGB(255, 128, 0)}, {"255", RGB(255, 0, 0)},      {"red", RGB(255, 0, 0)},
        {"White", kWhite},             {"BLACK", kBlack},            {"grey", RGB(128, 128, 128)},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(ParseColour(c.text).has_value());
        EXPECT_EQ(*ParseColour(c.text), c.colour);
    }
    // Refused: wrong digit counts, non-hex digits, values above 0xFFFFFF, negatives, unknown names
    // and names with surrounding spaces.
    for (const char* wrong : {"", "#", "#12345", "#1234567", "#GG0000", "0x", "0x1000000", "0x-1", "16777216",
                              "-1", "pinkish", "red ", " red"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(ParseColour(wrong).has_value());
    }
    // Every name that ColourNames lists must parse to the colour listed with it.
    for (const NamedColour& named : ColourNames()) EXPECT_EQ(ParseColour(named.name), named.colour) << named.name;
}

}  // namespace
}  // namespace dotsmith
