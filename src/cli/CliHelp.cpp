// The build turns this text into the manual page (packaging/help-to-man.awk),
// so its layout follows that converter's rules: "Heading:" at the margin starts
// a section, a line indented by 2 names a term, lines indented by 4 describe
// the term above or make a paragraph, and lines indented by 6 or more stand as
// they are written.
#include "CliHelp.h"

#include <array>
#include <string>
#include <string_view>

#include "ManyPictures.h"
#include "adjust/Adjustments.h"
#include "backdrops/BackdropFormulas.h"
#include "effects/EffectCommands.h"
#include "effects/Resample.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith::cli {

namespace {

// Printed with four spaces before each line, so the converter reads it as paragraphs of the
// Description section.
constexpr std::string_view kDescription =
    "dotsmith-cli runs the engine of the Dotsmith paint program without a window,\n"
    "for batch work: it reads and converts pictures, runs the effects and the\n"
    "resampler, generates backdrops and replays drawing gestures from a script.\n"
    "\n"
    "OUT's extension picks the writer: .bmp, .gif, .png, .jpg, .webp, .avif,\n"
    ".tif or .ppm. A command that fails prints one line on stderr naming the\n"
    "problem and writes no OUT.";

// These two are written with their indentation, as terms and their descriptions.
constexpr std::string_view kGeneralOptions =
    "  --help, -h\n"
    "    Prints this text.\n"
    "  --version\n"
    "    Prints the program's name and version.";

// Carries its own indentation and is printed with none: terms at 2, descriptions at 4, and the
// property table at 6 or more, so its columns survive in the manual page.
constexpr std::string_view kReplayLanguage =
    "    A script is plain text, one command a line; # starts a comment. It runs\n"
    "    on a white 250 x 250 painting, or on IN when --in is given.\n"
    "\n"
    "  new W H\n"
    "    Starts a white painting of W x H pixels.\n"
    "  set NAME VALUE\n"
    "    Sets a canvas property:\n"
    "      Shape               a tool name, or nothing for none\n"
    "      stars               0 to 1000 (rectangles, ellipses, stars)\n"
    "      starpoints          any whole number, used as 2 to 13 (star)\n"
    "      spirals             0 to 1000 (spiral)\n"
    "      polygonchecked      true or false (star)\n"
    "      blocks              1 to 536870912 (blocks)\n"
    "      SpiroTurns          0 to 1000, 40 at start (spiro)\n"
    "      CornerSize          0 to 536870912, 10 at start (round rectangle)\n"
    "      FillTolerance       0 to 255, 0 at start: how far a colour may be\n"
    "                          from the clicked one and still be filled (fill)\n"
    "      FillEveryMatch      true or false: fill every matching pixel of the\n"
    "                          picture, as Shift at the click does (fill)\n"
    "      Smoothing           0 to 100, 0 at start: how much the freehand pen\n"
    "                          evens out the pointer's path\n"
    "      PressureUse         off, width or density: what a pen's pressure\n"
    "                          changes (freehand, pixel brushes, airbrush)\n"
    "      PressureCurve       soft, linear or firm\n"
    "      seed                0 to 4294967295: reseeds the random source,\n"
    "                          so that a texture or spray repeats\n"
    "      AirBrush.Size       10 to 200; other values are ignored\n"
    "      AirBrush.Color      0xBBGGRR\n"
    "      AirBrush.Intensity  1 to 100; other values are ignored\n"
    "      AirBrush.Shape      absRound, absSquare, absLeftSlash,\n"
    "                          absRightSlash, absHorizontal, absVertical\n"
    "                          or absSpray\n"
    "      AirBrush.Interval   sprays only once more than this many\n"
    "                          milliseconds have passed, 100 at start;\n"
    "                          -1: every move sprays\n"
    "  pen [color 0xBBGGRR] [width N] [style STYLE] [mode MODE]\n"
    "    Sets the pen, the options in the order written. The width goes from\n"
    "    0 to 1000; STYLE is solid, dash, dot, dashdot, dashdotdot, clear or\n"
    "    insideframe; MODE is copy, notxor or masknotpen.\n"
    "  brush [color 0xBBGGRR] [style STYLE]\n"
    "    Sets the brush, the options in the order written; STYLE is solid,\n"
    "    clear, horizontal, vertical, fdiagonal, bdiagonal, cross or diagcross.\n"
    "  down BUTTON X Y [pressure P] [shift] [ctrl] [alt]\n"
    "  up BUTTON X Y [pressure P] [shift] [ctrl] [alt]\n"
    "    Presses or releases BUTTON (left, right or middle) at X Y.\n"
    "  move X Y [pressure P] [shift] [ctrl] [alt]\n"
    "    Moves the pointer to X Y.\n"
    "  drag X1 Y1 X2 Y2 [steps N] [shift] [ctrl] [alt]\n"
    "    Presses the left button at X1 Y1, makes N evenly spaced moves (8 when\n"
    "    steps is absent, at most 1048576), the last one to X2 Y2, and releases\n"
    "    there.\n"
    "  wait MS\n"
    "    Advances the airbrush's clock by MS milliseconds. Only waits pass\n"
    "    time in a script, so they decide which moves spray.\n"
    "\n"
    "    Pointer positions beyond 536870912 either way are held there. A message\n"
    "    the window would show in a box is printed on stderr as \"message: TEXT\"\n"
    "    and the replay goes on; a line that does not parse stops the replay with\n"
    "    its line number and the problem, and nothing is written.";

// Carries its own indentation; the commands it names are written out here, not read from the
// commands' manyPictures settings.
constexpr std::string_view kManyPicturesHelp =
    "    convert, effect, adjust, resample, flip, rotate, resize, stretch, crop,\n"
    "    autocrop and text take many inputs in place of IN OUT, and work on\n"
    "    several at once:\n"
    "\n"
    "  --out-dir DIR\n"
    "    Writes each picture into DIR (made when missing) under its input's\n"
    "    name, in its input's format, or as PNG where that format is not\n"
    "    written.\n"
    "  --to EXT\n"
    "    Writes every picture in the format of the extension EXT instead.\n"
    "  --in-place\n"
    "    Replaces each input with its result, through a temporary file, so a\n"
    "    failure leaves the input as it was. Without it, a command that would\n"
    "    write over an input, or write two pictures to one file, is refused\n"
    "    before it writes anything.\n"
    "  --jobs N\n"
    "    Works on N files at once (the number of cores when absent), holding\n"
    "    no more than N pictures in memory.\n"
    "  --quiet\n"
    "    Prints nothing but the failures.\n"
    "\n"
    "    A file that fails is named on stderr with the reason and the others go\n"
    "    on; at the end a line on stdout counts the files done and failed. On a\n"
    "    terminal a line on stderr shows the files done and failed so far and\n"
    "    the time left.";

// Printed under a four-space indent, as one paragraph of the Exit status section.
constexpr std::string_view kExitStatus =
    "0 on success, 1 when a picture cannot be read or written or a script\n"
    "fails, 2 for a command line that cannot be understood. With many\n"
    "inputs, 1 when any of them failed.";

// The widest a WrappedList row grows before its two-space indent and trailing comma; an item
// longer than this still gets a row of its own.
constexpr size_t kLineWidth = 70;

// Writes each line after indent and leaves blank lines empty, so no trailing spaces appear. A last
// line without a newline still gets one, and empty text prints nothing.
void PrintIndented(std::FILE* out, std::string_view text, std::string_view indent) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // substr(0, npos) takes the rest of the text when no newline is left.
        const std::string_view line = text.substr(0, end);
        if (line.empty()) std::fputc('\n', out);
        else std::fprintf(out, "%.*s%.*s\n", int(indent.size()), indent.data(), int(line.size()), line.data());
        // npos means this was the last line; remove_prefix(npos + 1) would wrap to zero and the
        // loop would never end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void PrintSection(std::FILE* out, std::string_view heading, std::string_view body, std::string_view indent) {
    // A blank line, then the heading at the margin followed by a colon, which the converter takes
    // as the start of a section.
    std::fprintf(out, "\n%.*s:\n", int(heading.size()), heading.data());
    PrintIndented(out, body, indent);
}

// Items separated by ", ", wrapped into rows that keep their layout, so that
// a number stays beside its name.
class WrappedList {
public:
    void Add(std::string_view item) {
        // Wraps before an item that would push the row past kLineWidth, counting the ", " that
        // joins it; the first item of a row is always taken, however long it is.
        if (!line_.empty() && line_.size() + 2 + item.size() > kLineWidth) {
            // A finished row ends in a comma, since the list goes on.
            rows_ += "  " + line_ + ",\n";
            line_.clear();
        }
        line_ += (line_.empty() ? "" : ", ") + std::string(item);
    }
    // The last row ends in a full stop; with no items this gives "  .". Rows sit at indent 2 and
    // are printed under an indent of 4, so they reach 6, which the converter keeps as written.
    std::string Rows() const { return rows_ + "  " + line_ + "."; }

private:
    std::string rows_;
    std::string line_;
};

// "0 first, 1 second, ...": an option takes an entry by its number or name.
template <typename Entry, size_t Count>
std::string NumberedNames(const std::array<Entry, Count>& table, std::string_view Entry::*name) {
    WrappedList list;
    // The entry's index in the table is the number an option accepts in place of its name.
    for (size_t i = 0; i < Count; ++i) list.Add(std::to_string(i) + " " + std::string(table[i].*name));
    return list.Rows();
}

std::string EffectNames() {
    return "NAME is the effect's number or its path in the effects window's tree:\n" +
           NumberedNames(kEffectCommands, &EffectCommand::treePath);
}

// Each adjustment as a term, its summary, and its settings with their
// ranges and initial values, from the table the window's dialogs read.
std::string AdjustmentSettings() {
    // The heading is indented by 4 and each adjustment by 2, since this section is printed with no
    // indent added.
    std::string text = "    ADJUSTMENT is one of these; its settings are written as options:\n";
    for (const Adjustment& adjustment : kAdjustments) {
        // An AdjustSettings built from the adjustment supplies each parameter's initial value,
        // shown as what applies when the option is absent.
        const AdjustSettings initial(adjustment);
        text += "\n  " + std::string(adjustment.name) + "\n    " + std::string(adjustment.title) + ": " +
                std::string(adjustment.summary) + ".\n";
        for (const AdjustParameter& p : adjustment.parameters) {
            // Each parameter becomes an option named after it with two dashes; the placeholder
            // tells its kind: N, NAME, POINTS, or nothing for a flag.
            std::string option = "--" + std::string(p.name);
            std::string range;
            switch (p.kind) {
                case ParameterKind::Number:
                    option += " N";
                    range = RangeText(p) + ", " + initial.Shown(p.name) + " when absent";
                    break;
                case ParameterKind::Choice:
                    option += " NAME";
                    range = RangeText(p) + ", " + initial.Shown(p.name) + " when absent";
                    break;
                // A flag takes no value and is off unless it is written.
                case ParameterKind::Flag: range = "off when absent"; break;
                case ParameterKind::Points:
                    option += " POINTS";
                    range = RangeText(p) + ", " + initial.Shown(p.name) + " when absent";
                    break;
            }
            // Pads the option to 18 columns so that the ranges line up: an option of 10 characters
            // gets 8 spaces, and one of 18 or more gets a single space. Lines start at 6, so the
            // converter keeps the padding.
            text += "      " + option + std::string(option.size() < 18 ? 18 - option.size() : 1, ' ') + range + "\n";
        }
    }
    return text;
}

std::string KernelNames() {
    WrappedList list;
    // Kernels are listed by name only, without the numbers that effects and backdrop formulas
    // carry.
    for (const KernelEntry& entry : KernelTable) list.Add(entry.name);
    return "KERNEL is one of:\n" + list.Rows();
}

std::string BackdropFormulaNames() {
    return "The formulas --red, --green and --blue take, by number or name:\n" +
           NumberedNames(kBackdropFormulas, &BackdropFormula::name);
}

std::string ReadableFormats() {
    std::string rows;
    auto addRow = [&rows](const PictureFormat& format) {
        rows += "  " + std::string(format.description) + ":";
        for (std::string_view extension : format.extensions) rows += " ." + std::string(extension);
        rows += "\n";
    };
    for (const PictureFormat& format : PictureFormats()) addRow(format);
    // The GIF format is listed after all of PictureFormats(), each row reading "  description:
    // .ext .ext".
    addRow(GifFormat());
    return "IN may be in any of these formats; its content is recognised first,\n"
           "its extension otherwise.\n"
           "\n" +
           rows;
}

void PrintCommands(std::FILE* out, std::span<const CliCommand> commands) {
    std::fprintf(out, "\nCommands:\n");
    for (const CliCommand& command : commands) {
        for (const std::string& usage : UsageLines(command)) std::fprintf(out, "  %s\n", usage.c_str());
        // Each usage line at indent 2 names a term, and the description at indent 4 describes it.
        PrintIndented(out, command.description, "    ");
    }
}

}  // namespace

// The first line is the usage as written. A command that takes many pictures and has "IN OUT" in
// its usage gets a second line, in which that first "IN OUT" is replaced by kManyPicturesUsage.
// Completion reads its placeholders from the first line only.
std::vector<std::string> UsageLines(const CliCommand& command) {
    std::vector<std::string> lines = {std::string(command.usage)};
    constexpr std::string_view kOneFile = "IN OUT";
    if (const size_t at = command.usage.find(kOneFile); command.manyPictures && at != std::string_view::npos) {
        lines.push_back(std::string(command.usage).replace(at, kOneFile.size(), kManyPicturesUsage));
    }
    return lines;
}

void PrintUsage(std::FILE* out, std::span<const CliCommand> commands) {
    // DOTSMITH_VERSION has to expand to a C string, since %s reads it.
    std::fprintf(out, "dotsmith-cli %s: the headless companion of the Dotsmith paint program\n\nUsage:\n",
                 DOTSMITH_VERSION);
    for (const CliCommand& command : commands) {
        for (const std::string& usage : UsageLines(command)) std::fprintf(out, "  dotsmith-cli %s\n", usage.c_str());
    }
    std::fprintf(out, "  dotsmith-cli --help | --version\n");
}

// The sections appear in this order in both the text and the manual page. The indent passed is
// four spaces for bodies written at the margin and empty for bodies that carry their own.
void PrintHelp(std::FILE* out, std::span<const CliCommand> commands) {
    PrintUsage(out, commands);
    PrintSection(out, "Description", kDescription, "    ");
    PrintCommands(out, commands);
    PrintSection(out, "Options", kGeneralOptions, "");
    PrintSection(out, "Many pictures", kManyPicturesHelp, "");
    PrintSection(out, "Replay scripts", kReplayLanguage, "");
    PrintSection(out, "Readable formats", ReadableFormats(), "    ");
    PrintSection(out, "Effects", EffectNames(), "    ");
    // AdjustmentSettings lays out its own terms and descriptions, so it gets no added indent.
    PrintSection(out, "Adjustments", AdjustmentSettings(), "");
    PrintSection(out, "Resampling kernels", KernelNames(), "    ");
    PrintSection(out, "Backdrop formulas", BackdropFormulaNames(), "    ");
    PrintSection(out, "Exit status", kExitStatus, "    ");
}

}  // namespace dotsmith::cli
