#include <cstdio>

#include "CliCommands.h"
#include "formats/PictureFile.h"

namespace dotsmith::cli {

int RunConvert(Args args) {
    if (args.size() != 2) throw UsageError{"expects IN and OUT"};
    const Bitmap picture = LoadPictureFile(args[0]);
    SavePictureFile(args[1], picture);
    return 0;
}

}  // namespace dotsmith::cli
