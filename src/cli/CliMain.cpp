/*
 * Holds the table of subcommands and routes a command line to one of them. Main checks the first
 * word in order: no word, help, completion and version requests, then a name from the table. Once
 * a command is found, its run function gets only the words that follow the command name. The exit
 * status is 0 on success, 2 for a wrong invocation (no command, an unknown name or a UsageError),
 * and 1 for any other exception. Text taken from the command line or from an error is passed
 * through TerminalText before it reaches stderr.
 */
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "CliCompletion.h"
#include "CliHelp.h"
#include "TerminalText.h"

namespace dotsmith::cli {

namespace {

// Each subcommand lives in a file of its own and is listed here once.
constexpr auto kCommands = std::to_array<CliCommand>({
    {"info", "info IN",
     "Prints the reader that recognises IN and the picture's width and height,\n"
     "reading no more than the file's header.",
     RunInfo},
    {"convert", "convert IN OUT [--quality N] [--lossless] [--speed N]",
     "Reads IN in any readable format and writes it to OUT. The options set\n"
     "how JPEG, WebP and AVIF encode, here and in the other commands that take\n"
     "IN OUT; when absent, the quality is 90 for JPEG, 80 for WebP and 60 for\n"
     "AVIF, and AVIF's speed is 8:\n"
     "  --quality N  1 to 100, finer and larger when higher\n"
     "  --lossless   WebP that keeps every pixel exactly\n"
     "  --speed N    AVIF's speed, 0 (smallest file) to 10 (fastest)",
     RunConvert, kManyPictures},
    {"replay", "replay SCRIPT OUT [--in IN]",
     "Runs a gesture script (see Replay scripts) through the very pointer\n"
     "handlers the window uses and writes the painting to OUT.",
     RunReplay},
    {"effect", "effect NAME IN OUT [--ebar N] [--extra N] [--cx N] [--cy N] [--clipboard FILE] [--seed N]",
     "Runs the effect NAME (see Effects) on IN as the effects window would and\n"
     "writes what its preview shows to OUT. The options set the window's\n"
     "sliders and what the effect reads besides the picture:\n"
     "  --ebar N          main slider; the effect's preset when absent\n"
     "  --extra N         extra slider, 1 to 300; 1 when absent\n"
     "  --cx N, --cy N    rotation centre; the middle when absent\n"
     "  --clipboard FILE  the picture Blend mixes in\n"
     "  --seed N          Ripple/Random's seed in place of the clock",
     RunEffect, kManyPictures},
    {"resample", "resample KERNEL WxH IN OUT",
     "Scales IN to W x H pixels with the resampler's KERNEL (see Resampling\n"
     "kernels) and writes it to OUT.",
     RunResample, kManyPictures},
    {"flip", "flip horizontal|vertical IN OUT",
     "Flips IN as the window's Image > Flip/Rotate does and writes it to OUT.\n"
     "As in the window, \"horizontal\" (Flip Horizontal) mirrors the picture\n"
     "about its horizontal centre line, so that top and bottom change places;\n"
     "\"vertical\" (Flip Vertical) mirrors it about its vertical centre line.",
     RunFlip, kManyPictures},
    {"rotate", "rotate 90|180|270 IN OUT",
     "Rotates IN as the window's Image > Flip/Rotate does and writes it to OUT.\n"
     "The angles count as the window's angle buttons do: \"90\" turns the\n"
     "picture a quarter turn to the left, \"180\" a half turn and \"270\" a\n"
     "quarter turn to the right.",
     RunRotate, kManyPictures},
    {"resize", "resize WxH IN OUT [--fill COLOUR]",
     "Sets IN's size to W x H pixels as the window's Image > Resize does with\n"
     "\"Resize\": the pixels keep their place from the top-left corner, those\n"
     "beyond the new edges are dropped and new area is white, or COLOUR:\n"
     "  --fill COLOUR  #RRGGBB, 0xBBGGRR as replay scripts write colours, or a\n"
     "                 name: black, white, red, lime, blue, yellow, gray ...",
     RunResize, kManyPictures},
    {"stretch", "stretch WxH IN OUT",
     "Scales IN to W x H pixels as the window's Image > Resize does with\n"
     "\"Stretch\": rows and columns are repeated or dropped, never blended.",
     RunStretch, kManyPictures},
    {"adjust", "adjust ADJUSTMENT IN OUT [SETTINGS]",
     "Runs the adjustment ADJUSTMENT (see Adjustments) on IN as the window's\n"
     "Adjust menu does and writes the result to OUT. SETTINGS are the settings\n"
     "of its dialog, each an option of the same name (--gamma 1.2); those not\n"
     "given keep their initial values, and a value outside its range is\n"
     "refused before any picture is read.",
     RunAdjust, kManyPictures, AdjustOptions},
    {"crop", "crop X Y W H IN OUT",
     "Keeps the W x H pixels of IN whose top-left corner is at X, Y (the part\n"
     "of them inside the picture) and writes them to OUT, as the window's\n"
     "Select > Crop to Selection does with a rectangle selected.",
     RunCrop, kManyPictures},
    {"autocrop", "autocrop IN OUT [--colour COLOUR] [--fuzz N]",
     "Trims IN's borders of one colour, as the window's Select > Autocrop does,\n"
     "and writes what is left to OUT:\n"
     "  --colour COLOUR  the border's colour; the top-left pixel's when absent\n"
     "  --fuzz N         how far each channel may stray from it, 0 to 255 (0)",
     RunAutocrop, kManyPictures},
    {"text",
     "text TEXT IN OUT [--font FAMILY] [--size N] [--bold] [--italic] [--underline] [--colour C] "
     "[--at X,Y | --gravity G [--margin N]] [--no-antialias] [--box C]",
     "Draws TEXT on IN, as the window's Text tool does, and writes it to OUT.\n"
     "Lines break at \\n in TEXT as typed by the shell ($'one\\ntwo').\n"
     "  --font FAMILY   an installed font family (DejaVu Sans)\n"
     "  --size N        the letters' size in pixels, 1 to 4000 (24)\n"
     "  --colour C      the letters' colour (black)\n"
     "  --at X,Y        the text's top-left corner\n"
     "  --gravity G     north-west (the default), north, north-east, west,\n"
     "                  centre, east, south-west, south or south-east\n"
     "  --margin N      pixels from the edges the gravity names (10)\n"
     "  --no-antialias  crisp letters of one colour, as pixel art wants\n"
     "  --box C         a box of colour C under the text",
     RunText, kManyPictures},
    {"backdrop",
     "backdrop WxH OUT (--preset \"NAME=r,g,b,R,G,B,F\" | --red I --green I --blue I --r N --g N --b N --factor N)",
     "Generates a backdrop of W x H pixels as the backdrop window does and\n"
     "writes it to OUT. The parameters come from one line of the presets file\n"
     "or one by one (see Backdrop formulas); those not given keep their\n"
     "initial values:\n"
     "  --red, --green, --blue  each channel's formula, by number or name\n"
     "  --r, --g, --b           each channel's offset, 0 to 255\n"
     "  --factor                the factor F, 1 to 255",
     RunBackdrop},
});

// Searches the table in order for an exact, case-sensitive match. The pointer it returns points
// into the static table, so it stays valid for the whole run; a name that matches nothing gives
// nullptr.
const CliCommand* FindCommand(const std::string& name) {
    for (const CliCommand& c : kCommands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace

// argv[0] is the program's own name, so the command or option word is argv[1], and a command's own
// words start at argv[2].
int Main(const std::vector<std::string>& argv) {
    // A bare invocation is treated as a usage error. The short usage goes to stderr, not stdout,
    // and the status is 2.
    if (argv.size() < 2) {
        PrintUsage(stderr, kCommands);
        return 2;
    }
    const std::string& first = argv[1];
    // These words are checked before the table is searched, so they are never looked up as command
    // names. Asked-for help goes to stdout with status 0.
    if (first == "--help" || first == "-h") {
        PrintHelp(stdout, kCommands);
        return 0;
    }
    if (first == "--complete") {
        // Everything after --complete is handed over. For example, "dotsmith-cli --complete eff"
        // passes the one word "eff".
        PrintCompletions(kCommands, Args(argv).subspan(2));
        return 0;
    }
    if (first == "--version") {
        std::printf("dotsmith-cli %s\n", DOTSMITH_VERSION);
        return 0;
    }
    const CliCommand* command = FindCommand(first);
    if (!command) {
        // The unknown word comes straight from the command line, so it is escaped before printing.
        // A stray control byte is shown as text rather than sent to the terminal.
        std::fprintf(stderr, "dotsmith-cli: unknown command \"%s\" (see --help)\n", TerminalText(first).c_str());
        return 2;
    }
    try {
        // subspan(2) drops the program name and the command name. For example, "dotsmith-cli crop
        // 0 0 10 10 a.png b.png" gives the run function six words.
        return command->run(Args(argv).subspan(2));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "dotsmith-cli %s: %s\nusage: dotsmith-cli %.*s\n", first.c_str(),
                     TerminalText(e.message).c_str(), int(command->usage.size()), command->usage.data());
        return 2;
    } catch (const std::exception& e) {
        // first needs no escaping here, because it matched one of the table's names. Only the
        // exception's text comes from outside the table.
        std::fprintf(stderr, "dotsmith-cli %s: %s\n", first.c_str(), TerminalText(e.what()).c_str());
        return 1;
    }
}

}  // namespace dotsmith::cli

int main(int argc, char** argv) {
    // Each C string is copied into a std::string. argv[0] is kept, so Main's indexes count from 1.
    return dotsmith::cli::Main(std::vector<std::string>(argv, argv + argc));
}
