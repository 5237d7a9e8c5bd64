#pragma once
#include <string>
#include <string_view>

#include "formats/registry/FileProgress.h"
#include "formats/registry/PictureSize.h"
#include "formats/writers/PictureWriters.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Reads a picture the way the Load command does: the reader is chosen by
// content first, then by extension. Throws Error. progress, when given,
// hears of the rows decoded, so that a window can show a long load.
Bitmap LoadPictureFile(const std::string& path, const FileProgress& progress = {});

// A loaded picture and what a user may want to hear of its loading.
struct LoadedPicture {
    Bitmap picture;
    // Parts that were less than opaque in the file are composed over white.
    bool transparencyOnWhite = false;
};
LoadedPicture LoadPictureFileNoting(const std::string& path, const FileProgress& progress = {});

// What a picture file's header says, read without decoding a pixel: the
// reader the file gets and the size of its picture. Throws Error.
struct PictureHeader {
    std::string_view readerName;
    PictureSize size;
};
PictureHeader ReadPictureHeader(const std::string& path);

// Writes by the extension of path, case ignored, through its row of
// PictureWriters(): .bmp, .gif, .png, .jpg, .webp, .avif, .tif, or .ppm for
// tools that want raw pixels. Atomic: on failure the file at path is
// untouched and the Error names the file and the reason. Throws Error for an
// extension no writer has and for options the format does not take. progress,
// when given, hears of the rows encoded.
void SavePictureFile(const std::string& path, const Bitmap& picture, const SaveOptions& options,
                     const FileProgress& progress = {});
void SavePictureFile(const std::string& path, const Bitmap& picture, const FileProgress& progress = {});

// Whether SavePictureFile writes files of this extension (without the dot,
// case ignored).
bool CanSavePictureExtension(std::string_view extension);

}  // namespace dotsmith
