#pragma once
#include <cstdint>
#include <vector>

#include "surface/Bitmap.h"

namespace dotsmith {

// What a file says about showing its pixels besides the pixels themselves.
struct PictureMetadata {
    // The EXIF orientation: 1 shows the pixels as stored, 2 to 8 mirror
    // and turn them; any other value counts as 1.
    int orientation = 1;
    // The embedded ICC profile of the pixels; none means sRGB.
    std::vector<uint8_t> iccProfile;
};

// A reader's result before its metadata is applied.
struct DecodedPicture {
    Bitmap picture;
    PictureMetadata metadata;
};

// The one step after every decode: the picture turned upright and its
// colours converted to sRGB. A profile that cannot be used is passed over,
// leaving the colours as decoded.
Bitmap ApplyMetadata(DecodedPicture decoded);

}  // namespace dotsmith
