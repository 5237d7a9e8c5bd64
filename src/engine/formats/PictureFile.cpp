/*
 * Loads through LoadPicture and saves by the path's lower-cased extension, using a table that maps
 * each extension to a writer. Every writer passes its encoder to WriteAtomically. That function
 * writes into an AtomicFile and commits only once the encoder has returned. An encoder's Error is
 * thrown again with the path added, and a FileError passes through as it is.
 */
#include "formats/PictureFile.h"

#include "core/Error.h"
#include "formats/Bmp.h"
#include "formats/FileIO.h"
#include "formats/Gif.h"
#include "formats/Netpbm.h"
#include "formats/PictureFormats.h"
#include "formats/Png.h"

namespace dotsmith {

namespace {

// Writes through a temporary file beside path. The file system's errors name
// the file already; an encoder's name the format, and the user also needs to
// know which file.
template <typename Write>
void WriteAtomically(const std::string& path, Write write) {
    AtomicFile file(path);
    try {
        write(file);
    } catch (const FileError&) {
        // A FileError already names the file, so it is passed on unchanged and keeps its type.
        throw;
    } catch (const Error& e) {
        throw Error("Cannot write \"" + path + "\": " + e.what());
    }
    // Reached only when write did not throw, so a failed encode never commits.
    file.Commit();
}

}  // namespace

Bitmap LoadPictureFile(const std::string& path, const FileProgress& progress) { return LoadPicture(path, progress); }

void WriteBmpFile(const std::string& path, const Bitmap& picture, const FileProgress& progress) {
    WriteAtomically(path, [&](ByteSink& sink) { WriteBmp(picture, sink, progress); });
}

void WriteGifFile(const std::string& path, const Bitmap& picture, const FileProgress& progress) {
    WriteAtomically(path, [&](ByteSink& sink) {
        sink.Put(EncodeGif(picture));
        // EncodeGif reports nothing while it works, so every row is reported at once after the
        // bytes are written.
        ReportRows(progress, picture.Height(), picture.Height());
    });
}

void WritePngFile(const std::string& path, const Bitmap& picture, const FileProgress& progress) {
    WriteAtomically(path, [&](ByteSink& sink) { WritePng(picture, sink, {}, progress); });
}

namespace {

// The PPM writer has no public declaration and is reached only through the table.
void WritePpmFile(const std::string& path, const Bitmap& picture, const FileProgress& progress) {
    WriteAtomically(path, [&](ByteSink& sink) { WritePpm(picture, sink, progress); });
}

struct PictureWriter {
    std::string_view extension;  // lower case, without the dot
    void (*write)(const std::string& path, const Bitmap& picture, const FileProgress& progress);
};

// Each entry makes an extension work for both SavePictureFile and CanSavePictureExtension.
constexpr PictureWriter kWriters[] = {
    {"bmp", WriteBmpFile},
    {"gif", WriteGifFile},
    {"png", WritePngFile},
    {"ppm", WritePpmFile},
};

// A linear search that returns nullptr for any extension not in the table, including an empty one.
const PictureWriter* FindWriter(std::string_view lowerExtension) {
    for (const PictureWriter& writer : kWriters) {
        if (writer.extension == lowerExtension) return &writer;
    }
    return nullptr;
}

}  // namespace

void SavePictureFile(const std::string& path, const Bitmap& picture, const FileProgress& progress) {
    const std::string ext = LowerExtension(path);
    const PictureWriter* writer = FindWriter(ext);
    if (!writer) throw Error("Cannot save \"" + path + "\": unknown picture file extension (." + ext + ")");
    writer->write(path, picture, progress);
}

bool CanSavePictureExtension(std::string_view extension) {
    // Builds a file name around the extension, so it is lower-cased and taken out exactly as
    // SavePictureFile takes it from a path.
    return FindWriter(LowerExtension("picture." + std::string(extension))) != nullptr;
}

}  // namespace dotsmith
