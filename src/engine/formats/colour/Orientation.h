#pragma once
#include <cstdint>
#include <span>

#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// The orientation tag of an EXIF block (a TIFF header and its first
// directory, with or without the "Exif\0\0" that JPEG puts before it);
// 1 when the block has none or cannot be read.
int ExifOrientation(std::span<const uint8_t> exif);

// The orientation of the HEIF family's transforms, which turn the picture
// anticlockwise by quarter turns and then mirror it.
enum class Mirror { None, TopToBottom, LeftToRight };
int OrientationOfTransforms(int quarterTurnsAnticlockwise, Mirror mirror);

// True when the orientation swaps width and height (5 to 8).
bool SwapsSides(int orientation);
// The size a picture stored at size shows with orientation.
PictureSize UprightSize(PictureSize stored, int orientation);

// The picture as orientation says it is meant to be seen.
Bitmap Upright(const Bitmap& stored, int orientation);

// Builds the upright picture while a decoder gives the stored rows, top to
// bottom: a picture stored upright takes them straight into its rows; any
// other gathers a band of them at a time and writes it turned into place,
// so that no second picture is ever held.
class UprightRows {
public:
    UprightRows(PictureSize stored, int orientation);

    // Where the decoder writes stored row y, 3 bytes a pixel in BGR order.
    uint8_t* StoredRow(int y);
    // Tells that stored row y is whole.
    void RowDone(int y);
    // The upright picture, once every stored row is done.
    Bitmap Finish();

private:
    PictureSize stored_;
    int orientation_;
    Bitmap picture_;
    PixelStore band_;
    int bandTop_ = 0;
};

}  // namespace dotsmith
