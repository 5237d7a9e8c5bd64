/*
 * Holds info, which prints a picture file's reader and size from its header, and convert, which
 * rewrites pictures in another format through the shared picture runner.
 */
#include <cstdio>
#include <string>

#include "CliCommands.h"
#include "ManyPictures.h"
#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith::cli {

int RunInfo(Args args) {
    // info takes exactly one word and has no many-file form.
    if (args.size() != 1) throw UsageError{"expects IN"};
    const PictureHeader header = ReadPictureHeader(args[0]);
    std::printf("reader: %.*s\nsize: %d x %d\n", int(header.readerName.size()), header.readerName.data(),
                header.size.width, header.size.height);
    return 0;
}

int RunConvert(Args args) {
    // The work returns the picture unchanged. The whole effect of the command lies in loading it
    // and saving it with OUT's format and the writer's settings.
    return RunOnPictures("convert", ParsePictureArgs(args), 0, [](Bitmap picture) { return picture; });
}

}  // namespace dotsmith::cli
