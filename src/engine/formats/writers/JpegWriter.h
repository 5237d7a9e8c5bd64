#pragma once
#include "formats/writers/PictureWriters.h"

namespace dotsmith {

// Baseline JFIF at options.quality, colour at full resolution from
// kFullChromaQuality up, straight from the picture's rows. Writes
// no orientation, so the picture opens the way it was painted.
void WriteJpeg(const Bitmap& picture, ByteSink& sink, const SaveOptions& options, const FileProgress& progress = {});

}  // namespace dotsmith
