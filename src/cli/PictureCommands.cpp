#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliCommands.h"
#include "formats/FileIO.h"
#include "formats/PictureFile.h"
#include "formats/PictureFormats.h"

namespace dotsmith::cli {

namespace {

// The whole number after the option at args[i], which moves past it.
int OptionValue(Args args, size_t& i) {
    const std::string& option = args[i];
    if (++i == args.size()) throw UsageError{option + " needs a value"};
    const std::optional<int> value = ParseInteger(args[i]);
    if (!value) throw UsageError{option + " expects a whole number, not \"" + args[i] + "\""};
    return *value;
}

// Takes --quality N, --speed N and --lossless out of args; files keeps the rest.
SaveOptions ParseSaveOptions(Args args, std::vector<std::string>& files) {
    SaveOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--quality") {
            options.quality = OptionValue(args, i);
        } else if (args[i] == "--speed") {
            options.speed = OptionValue(args, i);
        } else if (args[i] == "--lossless") {
            options.lossless = true;
        } else if (args[i].starts_with("--")) {
            throw UsageError{"unknown option " + args[i]};
        } else {
            files.push_back(args[i]);
        }
    }
    return options;
}

}  // namespace

int RunInfo(Args args) {
    if (args.size() != 1) throw UsageError{"expects IN"};
    const FileContents file(args[0]);
    const PictureFormat& reader = ChooseReader(file.Bytes(), args[0]);
    const dotsmith::PictureSize size = reader.readSize(file.Bytes());
    std::printf("reader: %.*s\nsize: %d x %d\n", int(reader.description.size()), reader.description.data(),
                size.width, size.height);
    return 0;
}

int RunConvert(Args args) {
    std::vector<std::string> files;
    const SaveOptions options = ParseSaveOptions(args, files);
    if (files.size() != 2) throw UsageError{"expects IN and OUT"};
    const Bitmap picture = LoadPictureFile(files[0]);
    SavePictureFile(files[1], picture, options);
    return 0;
}

}  // namespace dotsmith::cli
