#pragma once
#include <string>

#include "surface/Bitmap.h"

namespace dotsmith {

// Reads a picture the way the Load command does: the reader is chosen by
// content first, then by extension. Throws Error.
Bitmap LoadPictureFile(const std::string& path);

// The three save paths. Each writes atomically: on failure the file at path
// is untouched and the Error names the file and the reason.
void WriteBmpFile(const std::string& path, const Bitmap& picture);
void WriteGifFile(const std::string& path, const Bitmap& picture);
void WritePngFile(const std::string& path, const Bitmap& picture);

// Writes by the extension of path, case ignored: .bmp, .gif, .png, or .ppm
// for tools that want raw pixels. Throws Error for any other.
void SavePictureFile(const std::string& path, const Bitmap& picture);

}  // namespace dotsmith
