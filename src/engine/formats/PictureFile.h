#pragma once
#include <string>

#include "canvas/Bitmap.h"

namespace dotsmith {

// Reads a picture, choosing the reader by the file's extension. Throws Error.
Bitmap LoadPictureFile(const std::string& path);
// Writes a picture atomically, choosing the writer by the file's extension.
// Throws Error; on failure the file at path is untouched.
void SavePictureFile(const std::string& path, const Bitmap& picture);

}  // namespace dotsmith
