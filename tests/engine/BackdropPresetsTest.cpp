/*
 * Checks the text form of backdrop presets: a name, "=", then seven values, three formula numbers,
 * three offsets and the factor. BuildPreset writes a line, ReadPreset turns one back into
 * parameters or a problem message, and PresetName and SplitPresetValues expose the name and value
 * parts on their own. PresetList holds the lines of a presets file, kept in case-insensitive
 * order, and ReadPresetsFile and FileText convert the list to and from file text with CRLF line
 * ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backdrops/BackdropPresets.h"

namespace dotsmith {
namespace {

TEST(BackdropPresets, InitialParametersMakeTheWavesLine) {
    // Values follow the name in the order formulas, offsets, factor, separated by commas with no
    // spaces.
    EXPECT_EQ(BuildPreset("Waves", BackdropParameters{}), "Waves=0,0,0,0,0,0,255");
    EXPECT_EQ(BuildPreset("Dusk sky", BackdropParameters{{40, 7, 19}, {1, 128, 255}, 16}), "Dusk sky=40,7,19,1,128,255,16");
}

TEST(BackdropPresets, ReadableLines) {
    struct Case {
        const char* line;
        BackdropParameters expected;
    };
    // Reading accepts spaces as separators, ignores values past the seventh, strips quotes and
    // accepts a leading plus sign.
    const Case cases[] = {
        {"Waves=0,0,0,0,0,0,255", BackdropParameters{}},
        {"Spaced= 1, 2 3 ,4,5,6,200", BackdropParameters{{1, 2, 3}, {4, 5, 6}, 200}},
        {"Extra=1,2,3,4,5,6,200,9,whatever", BackdropParameters{{1, 2, 3}, {4, 5, 6}, 200}},
        {"Quoted=\"40\",0,0,0,0,0,+16", BackdropParameters{{40, 0, 0}, {0, 0, 0}, 16}},
        // Offsets and the factor keep their low 8 bits; a small factor is taken as it is.
        {"Low=0,0,0,300,-1,256,5", BackdropParameters{{0, 0, 0}, {44, 255, 0}, 5}},
        // A factor of 0 is read; the window decides what it means.
        {"Wrapped=0,0,0,0,0,0,512", BackdropParameters{{0, 0, 0}, {0, 0, 0}, 0}},
    };
    // reading.parameters is empty when the line cannot be read, and problem then says why.
    for (const Case& c : cases) {
        const PresetReading reading = ReadPreset(c.line);
        ASSERT_TRUE(reading.parameters) << c.line << ": " << reading.problem;
        EXPECT_EQ(*reading.parameters, c.expected) << c.line;
    }
}

TEST(BackdropPresets, UnreadableLinesSayWhy) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // Values are counted from 1 in messages, and a number too large to read is reported in the
    // same way as a word.
    const Case cases[] = {
        {"NoValues", "there is no \"=\" after the name"},
        {"Six=0,0,0,0,0,0", "6 values where seven are needed"},
        {"Word=0,zero,0,0,0,0,255", "value 2 \"zero\" is not a whole number"},
        {"Gap=0,,0,0,0,0,255", "value 2 \"\" is not a whole number"},
        {"Huge=0,0,0,0,0,0,99999999999", "value 7 \"99999999999\" is not a whole number"},
        {"Sign=0,0,0,0,0,+-1,16", "value 6 \"+-1\" is not a whole number"},
        {"Past=0,41,0,0,0,0,255", "formula number 41 lies outside 0 to 40"},
        {"Before=0,0,-1,0,0,0,255", "formula number -1 lies outside 0 to 40"},
        // Why a name must not hold "=": its own line cannot be read back.
        {"a=b=0,0,0,0,0,0,17", "value 1 \"b=0\" is not a whole number"},
    };
    for (const Case& c : cases) {
        const PresetReading reading = ReadPreset(c.line);
        EXPECT_FALSE(reading.parameters) << c.line;
        EXPECT_EQ(reading.problem, c.problem) << c.line;
    }
}

// Each formula number is tried in the first slot, 40 - formula keeps the second slot inside 0 to
// 40, and the built name must read back as well.
TEST(BackdropPresets, EveryBuiltLineReadsBack) {
    for (int formula = 0; formula < kBackdropFormulaCount; ++formula) {
        const BackdropParameters parameters{{formula, 40 - formula, formula / 2},
                                                         {uint8_t(formula * 6), 0, 255}, uint8_t(16 + formula)};
        const std::string line = BuildPreset("Name " + std::to_string(formula), parameters);
        EXPECT_EQ(PresetName(line), "Name " + std::to_string(formula));
        EXPECT_EQ(ReadPreset(line).parameters, parameters) << line;
    }
}

// PresetName gives an empty name both when the line starts with "=" and when it has no "=" at all.
TEST(BackdropPresets, NameEndsAtTheFirstEquals) {
    EXPECT_EQ(PresetName("Waves=0,0,0,0,0,0,255"), "Waves");
    EXPECT_EQ(PresetName("a=b=0,0,0,0,0,0,255"), "a");
    EXPECT_EQ(PresetName("=0,0,0,0,0,0,255"), "");
    EXPECT_EQ(PresetName("no equals sign"), "");
    // A name may be empty, but it must not contain "=" or a line break, since either would spoil
    // the line it is saved on.
    EXPECT_TRUE(CanNamePreset("Sunset over sea"));
    EXPECT_TRUE(CanNamePreset(""));
    EXPECT_FALSE(CanNamePreset("a=b"));
    EXPECT_FALSE(CanNamePreset("two\nlines"));
    EXPECT_FALSE(CanNamePreset("two\rlines"));
}

// Whitespace and commas both separate values; two commas or a trailing comma give an empty value.
TEST(BackdropPresets, ValuesSplitLikeACommaSeparatedList) {
    using Values = std::vector<std::string>;
    EXPECT_EQ(SplitPresetValues("1,2,3"), (Values{"1", "2", "3"}));
    EXPECT_EQ(SplitPresetValues("  1 2\t3  "), (Values{"1", "2", "3"}));
    EXPECT_EQ(SplitPresetValues("1 , 2"), (Values{"1", "2"}));
    EXPECT_EQ(SplitPresetValues("1,,2"), (Values{"1", "", "2"}));
    EXPECT_EQ(SplitPresetValues("1,"), (Values{"1", ""}));
    // Quotes keep spaces inside a value, a doubled quote stands for one quote, and an unclosed
    // quote runs to the end.
    EXPECT_EQ(SplitPresetValues("\"a b\",c"), (Values{"a b", "c"}));
    EXPECT_EQ(SplitPresetValues("\"say \"\"hi\"\"\""), (Values{"say \"hi\""}));
    EXPECT_EQ(SplitPresetValues("\"open"), (Values{"open"}));
    // Empty text gives no values at all, not one empty value.
    EXPECT_EQ(SplitPresetValues(""), Values{});
}

// Add returns the index the line lands at; "WAVES" compares equal to "waves" and goes after it.
TEST(BackdropPresets, ListSortsAddedLinesWithoutRegardToCaseAndKeepsReplacedOnesInPlace) {
    PresetList list;
    EXPECT_EQ(list.Add("waves=0,0,0,0,0,0,255"), 0u);
    EXPECT_EQ(list.Add("Beach=1,1,1,1,1,1,16"), 0u);
    EXPECT_EQ(list.Add("Zebra=2,2,2,2,2,2,16"), 2u);
    EXPECT_EQ(list.Add("WAVES=0,0,0,0,0,0,255"), 2u);  // after its equal
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"Beach=1,1,1,1,1,1,16", "waves=0,0,0,0,0,0,255",
                                                      "WAVES=0,0,0,0,0,0,255", "Zebra=2,2,2,2,2,2,16"}));
    // Replace keeps position 0 even though "Zz" would sort last, and Remove(1) drops "waves".
    list.Replace(0, "Zz=3,3,3,3,3,3,16");
    list.Remove(1);
    // FileText ends every line, the last one included, with CRLF.
    EXPECT_EQ(list.FileText(), "Zz=3,3,3,3,3,3,16\r\nWAVES=0,0,0,0,0,0,255\r\nZebra=2,2,2,2,2,2,16\r\n");
}

// Lines may end in LF or CRLF, and the last one needs no line end; blank and unreadable lines are
// kept and sorted with the rest, the blank one first.
TEST(BackdropPresets, FileKeepsEveryLineBlankAndDamagedOnesIncluded) {
    const std::string_view file =
        "waves=0,0,0,0,0,0,255\r\n"
        "Beach=1,1,1,1,1,1,16\n"
        "Six=0,0,0,0,0,0\r\n"
        "\r\n"
        "Past=99,0,0,0,0,0,16\r\n"
        "last=3,3,3,3,3,3,16";
    const PresetList presets = ReadPresetsFile(file);
    EXPECT_EQ(presets.Lines(), (std::vector<std::string>{"", "Beach=1,1,1,1,1,1,16", "last=3,3,3,3,3,3,16",
                                                         "Past=99,0,0,0,0,0,16", "Six=0,0,0,0,0,0",
                                                         "waves=0,0,0,0,0,0,255"}));
    // Writing the list out and reading it again gives the same lines.
    EXPECT_EQ(ReadPresetsFile(presets.FileText()).Lines(), presets.Lines());
    EXPECT_TRUE(ReadPresetsFile("").Lines().empty());
}

}  // namespace
}  // namespace dotsmith
