#pragma once
#include "formats/writers/PictureWriters.h"

namespace dotsmith {

// 8-bit AV1 at options.quality and options.speed; colour at full resolution
// from kFullChromaQuality up, as JPEG does.
void WriteAvif(const Bitmap& picture, ByteSink& sink, const SaveOptions& options, const FileProgress& progress = {});

}  // namespace dotsmith
