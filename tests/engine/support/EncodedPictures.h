#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "surface/Bitmap.h"

namespace dotsmith::testing {

// A picture as the encoders take it: rows of red, green, blue and alpha.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The bitmap's colours with alpha(x, y), opaque when no alpha is given.
RgbaPicture ToRgba(const Bitmap& picture, const std::function<uint8_t(int x, int y)>& alpha = {});

// What a file carries besides its pixels.
struct Extras {
    std::vector<uint8_t> iccProfile;
    std::vector<uint8_t> exif;  // a TIFF header and its directory, without "Exif\0\0"
    // The colour primaries and transfer (ITU-T H.273 code points) that AVIF
    // and HEIF files name in place of a profile; 2 leaves them unspecified.
    int primaries = 2;
    int transfer = 2;
};

// Files made here by each format's own library. The lossless ones give the
// pixels back exactly; the others at their best quality and full chroma.
std::vector<uint8_t> EncodeWebp(const RgbaPicture& picture, bool lossless, const Extras& extras = {});
std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<RgbaPicture>& frames);
// An animation of the one lossless frame, put at (left, top) (even numbers)
// on a canvas of its own size, made by the muxer without drawing the canvas.
std::vector<uint8_t> AnimationOfOneFrame(const RgbaPicture& frame, int canvasWidth, int canvasHeight, int left,
                                         int top);
// The turn and mirror boxes: quarter turns anticlockwise, then the mirror
// (-1 none, 0 top to bottom, 1 left to right).
struct AvifTransforms {
    int quarterTurns = 0;
    int mirror = -1;
};
std::vector<uint8_t> EncodeAvif(const RgbaPicture& picture, const Extras& extras = {}, AvifTransforms transforms = {});
std::vector<uint8_t> EncodeHeic(const RgbaPicture& picture, const Extras& extras = {});
// orientation goes in the codestream's header, as JPEG XL keeps it.
std::vector<uint8_t> EncodeJxl(const std::vector<RgbaPicture>& frames, const Extras& extras = {}, int orientation = 1);
std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, const Extras& extras = {});
std::vector<uint8_t> EncodePng(const RgbaPicture& picture, const Extras& extras = {});
std::vector<uint8_t> EncodeTiff(const RgbaPicture& picture, const Extras& extras = {});

// An EXIF block holding only the orientation tag, in either byte order.
std::vector<uint8_t> ExifWithOrientation(int orientation, bool littleEndian = false);
// Display P3 (the P3 primaries, D65 white, sRGB's tone curve), built with Little CMS.
std::vector<uint8_t> DisplayP3Profile();

// Writes bytes to a file of that name in the test's scratch folder; returns its path.
std::string WriteScratch(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace dotsmith::testing
