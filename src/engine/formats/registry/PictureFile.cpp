#include "formats/registry/PictureFile.h"

#include "core/Error.h"
#include "formats/classic/Palette.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith {

namespace {

// Every format's header, and all that recognition looks at, lies within the
// first megabyte of most files; a file whose size cannot be read from that is
// read whole.
constexpr size_t kHeaderReach = size_t(1) << 20;

PictureHeader HeaderIn(std::span<const uint8_t> bytes, const std::string& path) {
    const PictureFormat& reader = ChooseReader(bytes, path);
    return {reader.description, reader.readSize(bytes)};
}

}  // namespace

Bitmap LoadPictureFile(const std::string& path, const FileProgress& progress) { return LoadPicture(path, progress); }

LoadedPicture LoadPictureFileNoting(const std::string& path, const FileProgress& progress) {
    const TransparencyComposedOnWhite noted;
    Bitmap picture = LoadPicture(path, progress);
    return {std::move(picture), noted.Happened()};
}

PictureHeader ReadPictureHeader(const std::string& path) {
    const FileStart start = ReadFileStart(path, kHeaderReach);
    if (!start.whole) {
        try {
            return HeaderIn(start.bytes, path);
        } catch (const Error&) {
            // The header reaches further than its start: read the whole file.
        }
    }
    const FileContents file(path);
    return HeaderIn(file.Bytes(), path);
}

void SavePictureFile(const std::string& path, const Bitmap& picture, const SaveOptions& options,
                     const FileProgress& progress) {
    const PictureWriter* writer = WriterByExtension(path);
    if (!writer) {
        throw Error("Cannot save \"" + path + "\": unknown picture file extension (." + LowerExtension(path) + ")");
    }
    const SaveOptions resolved = ResolveOptions(*writer, options);
    // Through a temporary file beside path. The file system's errors name the
    // file already; an encoder's name the format, and the user also needs to
    // know which file.
    AtomicFile file(path);
    try {
        writer->write(picture, file, resolved, progress);
    } catch (const FileError&) {
        throw;
    } catch (const Error& e) {
        throw Error("Cannot write \"" + path + "\": " + e.what());
    }
    file.Commit();
}

void SavePictureFile(const std::string& path, const Bitmap& picture, const FileProgress& progress) {
    SavePictureFile(path, picture, SaveOptions{}, progress);
}

bool CanSavePictureExtension(std::string_view extension) {
    return WriterByExtension("picture." + std::string(extension)) != nullptr;
}

}  // namespace dotsmith
