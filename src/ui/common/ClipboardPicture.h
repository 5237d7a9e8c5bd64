#pragma once
#include <optional>

#include "surface/Bitmap.h"

namespace dotsmith::ui {

// Puts a copy of picture on the clipboard as an image, offered as image/png
// as well, so that programs which take only encoded pictures take it too.
// The PNG is encoded only when a program asks for it.
void PutPictureOnClipboard(const Bitmap& picture);

// The picture on the clipboard: an image, else image/png or image/jpeg
// bytes, else the first local picture file of a copied list of URLs (read
// as Load reads it). Nothing when the clipboard holds none of these. Throws
// Error for a picture that cannot be read.
std::optional<Bitmap> PictureOnClipboard();

}  // namespace dotsmith::ui
