#include <cstdio>

#include "CliCommands.h"
#include "ManyPictures.h"
#include "formats/FileIO.h"
#include "formats/PictureFile.h"
#include "formats/PictureFormats.h"

namespace dotsmith::cli {

int RunInfo(Args args) {
    if (args.size() != 1) throw UsageError{"expects IN"};
    const FileContents file(args[0]);
    const PictureFormat& reader = ChooseReader(file.Bytes(), args[0]);
    const auto size = reader.readSize(file.Bytes());
    std::printf("reader: %.*s\nsize: %d x %d\n", int(reader.description.size()), reader.description.data(),
                size.width, size.height);
    return 0;
}

int RunConvert(Args args) {
    return RunOnPictures("convert", ParsePictureArgs(args), 0, [](Bitmap picture) { return picture; });
}

}  // namespace dotsmith::cli
