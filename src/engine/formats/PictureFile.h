#pragma once
#include <string>
#include <string_view>

#include "formats/FileProgress.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Reads a picture the way the Load command does: the reader is chosen by
// content first, then by extension. Throws Error. progress, when given,
// hears of the rows decoded, so that a window can show a long load.
Bitmap LoadPictureFile(const std::string& path, const FileProgress& progress = {});

// The three save paths. Each writes atomically: on failure the file at path
// is untouched and the Error names the file and the reason. progress, when
// given, hears of the rows encoded.
void WriteBmpFile(const std::string& path, const Bitmap& picture, const FileProgress& progress = {});
void WriteGifFile(const std::string& path, const Bitmap& picture, const FileProgress& progress = {});
void WritePngFile(const std::string& path, const Bitmap& picture, const FileProgress& progress = {});

// Writes by the extension of path, case ignored: .bmp, .gif, .png, or .ppm
// for tools that want raw pixels. Throws Error for any other.
void SavePictureFile(const std::string& path, const Bitmap& picture, const FileProgress& progress = {});

// Whether SavePictureFile writes files of this extension (without the dot,
// case ignored).
bool CanSavePictureExtension(std::string_view extension);

}  // namespace dotsmith
