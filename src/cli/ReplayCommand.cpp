/*
 * Replays a gesture script on a painting with no window and saves the result; canvas messages go
 * to stderr.
 */
#include <cstdio>
#include <fstream>

#include "CliCommands.h"
#include "canvas/Replay.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::cli {

namespace {

// Without a window, a message the canvas would show in a box goes to stderr.
class ConsoleHost : public NullCanvasHost {
public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
};

}  // namespace

int RunReplay(Args args) {
    // Only two shapes are accepted: SCRIPT OUT, or SCRIPT OUT --in IN with --in as the third word.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--in")) {
        throw UsageError{"expects SCRIPT OUT [--in IN]"};
    }
    std::ifstream script(args[0]);
    // The script is opened before any painting is set up, so a missing script fails early. It
    // surfaces as an Error, which gives status 1.
    if (!script) throw Error("Cannot open \"" + args[0] + "\"");
    ConsoleHost host;
    TkryDrawImage canvas(&host);
    SetUpStartingPainting(canvas);
    // The starting painting is set up first; then, given --in, its picture is replaced by IN.
    if (args.size() == 4) canvas.SetPicture(LoadPictureFile(args[3]));
    RunReplayScript(canvas, script);
    SavePictureFile(args[1], canvas.Picture());
    return 0;
}

}  // namespace dotsmith::cli
