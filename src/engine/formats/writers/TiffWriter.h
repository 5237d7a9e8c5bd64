#pragma once
#include "formats/writers/PictureWriters.h"

namespace dotsmith {

// 8-bit RGB in deflated strips, each row predicted from its left neighbour.
void WriteTiff(const Bitmap& picture, ByteSink& sink, const SaveOptions& options, const FileProgress& progress = {});

}  // namespace dotsmith
