#pragma once
#include "formats/writers/PictureWriters.h"

namespace dotsmith {

// Lossy at options.quality, or lossless when options.lossless is set.
void WriteWebp(const Bitmap& picture, ByteSink& sink, const SaveOptions& options, const FileProgress& progress = {});

}  // namespace dotsmith
