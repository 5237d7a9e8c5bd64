#include "formats/registry/PictureFile.h"

#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith {

Bitmap LoadPictureFile(const std::string& path, const FileProgress& progress) { return LoadPicture(path, progress); }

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
