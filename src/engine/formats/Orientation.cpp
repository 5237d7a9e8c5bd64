#include "formats/Orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "formats/ByteReader.h"

namespace dotsmith {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
// Square blocks of pixels small enough that a block's rows of both the
// stored and the upright picture stay in the cache while it is copied.
constexpr int kBlock = 64;

// Reads the directory's numbers in the byte order its header names.
class ExifReader {
public:
    explicit ExifReader(std::span<const uint8_t> tiff) : in_(tiff, "EXIF") {
        const uint16_t order = in_.U16BE();
        if (order != 0x4949 && order != 0x4D4D) in_.Fail("no TIFF header");
        little_ = order == 0x4949;
        if (U16() != 42) in_.Fail("no TIFF header");
    }

    int Orientation() {
        in_.Seek(U32());
        for (uint16_t entries = U16(); entries > 0; --entries) {
            const uint16_t tag = U16(), type = U16();
            in_.Skip(4);  // the count
            const uint16_t value = U16();
            in_.Skip(2);
            if (tag == kOrientationTag && type == kShortType) return value;
        }
        return 1;
    }

private:
    uint16_t U16() { return little_ ? in_.U16LE() : in_.U16BE(); }
    uint32_t U32() { return little_ ? in_.U32LE() : in_.U32BE(); }

    ByteReader in_;
    bool little_ = false;
};

// Where the upright picture's pixels lie in the stored one: the pixel at
// (x, y) is origin + x * stepX + y * stepY bytes into the stored pixels.
struct Walk {
    ptrdiff_t origin;
    ptrdiff_t stepX;
    ptrdiff_t stepY;
};

Walk WalkFor(const Bitmap& stored, int orientation) {
    const ptrdiff_t row = ptrdiff_t(stored.RowBytes()), pixel = 3;
    const ptrdiff_t right = (stored.Width() - 1) * pixel, bottom = (stored.Height() - 1) * row;
    switch (orientation) {
        case 2: return {right, -pixel, row};            // mirrored left to right
        case 3: return {bottom + right, -pixel, -row};  // turned half round
        case 4: return {bottom, pixel, -row};           // mirrored top to bottom
        case 5: return {0, row, pixel};                 // mirrored about the diagonal
        case 6: return {bottom, -row, pixel};           // stored a quarter turn anticlockwise
        case 7: return {bottom + right, -row, -pixel};  // mirrored about the other diagonal
        case 8: return {right, row, -pixel};            // stored a quarter turn clockwise
        default: return {0, pixel, row};
    }
}

}  // namespace

int ExifOrientation(std::span<const uint8_t> exif) {
    constexpr char kExifHeader[] = "Exif\0";
    if (exif.size() >= 6 && std::memcmp(exif.data(), kExifHeader, 6) == 0) exif = exif.subspan(6);
    try {
        return ExifReader(exif).Orientation();
    } catch (const Error&) {
        return 1;
    }
}

int OrientationOfTransforms(int quarterTurnsAnticlockwise, Mirror mirror) {
    // Indexed by the quarter turns: what each transform ends as.
    constexpr int kTurned[4] = {1, 8, 3, 6};
    constexpr int kThenTopToBottom[4] = {4, 5, 2, 7};
    constexpr int kThenLeftToRight[4] = {2, 7, 4, 5};
    const int turns = ((quarterTurnsAnticlockwise % 4) + 4) % 4;
    switch (mirror) {
        case Mirror::TopToBottom: return kThenTopToBottom[turns];
        case Mirror::LeftToRight: return kThenLeftToRight[turns];
        default: return kTurned[turns];
    }
}

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

PictureSize UprightSize(PictureSize stored, int orientation) {
    return SwapsSides(orientation) ? PictureSize{stored.height, stored.width} : stored;
}

Bitmap Upright(const Bitmap& stored, int orientation) {
    const PictureSize size = UprightSize({stored.Width(), stored.Height()}, orientation);
    Bitmap upright = Bitmap::Unfilled(size.width, size.height);
    const Walk walk = WalkFor(stored, orientation);
    const uint8_t* pixels = stored.ScanLine(0);
    for (int top = 0; top < size.height; top += kBlock) {
        for (int left = 0; left < size.width; left += kBlock) {
            const int bottom = std::min(top + kBlock, size.height), right = std::min(left + kBlock, size.width);
            for (int y = top; y < bottom; ++y) {
                const uint8_t* from = pixels + walk.origin + y * walk.stepY + left * walk.stepX;
                uint8_t* to = upright.RawScanLine(y) + 3 * left;
                for (int x = left; x < right; ++x, from += walk.stepX, to += 3) std::memcpy(to, from, 3);
            }
        }
    }
    upright.SetModified(false);
    return upright;
}

}  // namespace dotsmith
