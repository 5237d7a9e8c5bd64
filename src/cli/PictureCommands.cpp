#include <cstdio>
#include <span>
#include <string>

#include "CliCommands.h"
#include "ManyPictures.h"
#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith::cli {

namespace {

// Every format's header, and all that recognition looks at, lies within the
// first megabyte of most files; a file whose size cannot be read from that is
// read whole.
constexpr size_t kHeaderReach = size_t(1) << 20;

void PrintInfo(std::span<const uint8_t> bytes, const std::string& path) {
    const PictureFormat& reader = ChooseReader(bytes, path);
    const auto size = reader.readSize(bytes);
    std::printf("reader: %.*s\nsize: %d x %d\n", int(reader.description.size()), reader.description.data(),
                size.width, size.height);
}

}  // namespace

int RunInfo(Args args) {
    if (args.size() != 1) throw UsageError{"expects IN"};
    const FileStart start = ReadFileStart(args[0], kHeaderReach);
    if (!start.whole) {
        try {
            PrintInfo(start.bytes, args[0]);
            return 0;
        } catch (const Error&) {
            // The header reaches further than its start: read the whole file.
        }
    }
    const FileContents file(args[0]);
    PrintInfo(file.Bytes(), args[0]);
    return 0;
}

int RunConvert(Args args) {
    return RunOnPictures("convert", ParsePictureArgs(args), 0, [](Bitmap picture) { return picture; });
}

}  // namespace dotsmith::cli
