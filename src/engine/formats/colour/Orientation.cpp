#include "formats/colour/Orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "formats/registry/ByteReader.h"

namespace dotsmith {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
// Square blocks of pixels small enough that a block's rows of both the
// stored and the upright picture stay in the cache while it is copied.
constexpr int kBlock = 64;
// The stored rows a decoder gathers before they are turned into place: one
// row of blocks (fewer rows measured slower).
constexpr int kBandRows = kBlock;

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

// Where the stored picture's pixels go in the upright one: the stored pixel
// at (x, y) lies origin + x * stepX + y * stepY bytes into the upright pixels.
struct Walk {
    ptrdiff_t origin;
    ptrdiff_t stepX;
    ptrdiff_t stepY;
};

Walk WalkFor(const Bitmap& upright, int orientation) {
    const ptrdiff_t row = ptrdiff_t(upright.RowBytes()), pixel = 3;
    const ptrdiff_t right = (upright.Width() - 1) * pixel, bottom = (upright.Height() - 1) * row;
    switch (orientation) {
        case 2: return {right, -pixel, row};            // mirrored left to right
        case 3: return {bottom + right, -pixel, -row};  // turned half round
        case 4: return {bottom, pixel, -row};           // mirrored top to bottom
        case 5: return {0, row, pixel};                 // mirrored about the diagonal
        case 6: return {right, row, -pixel};            // stored a quarter turn anticlockwise
        case 7: return {bottom + right, -row, -pixel};  // mirrored about the other diagonal
        case 8: return {bottom, -row, pixel};           // stored a quarter turn clockwise
        default: return {0, pixel, row};
    }
}

Bitmap Unfilled(PictureSize size) { return Bitmap::Unfilled(size.width, size.height); }

// Copies count pixels, from and to moving by their steps in bytes.
void CopyPixels(const uint8_t* from, ptrdiff_t fromStep, uint8_t* to, ptrdiff_t toStep, int count) {
    for (; count > 0; --count, from += fromStep, to += toStep) std::memcpy(to, from, 3);
}

// Writes count stored rows, the first of them stored row top, into their
// upright places, a square block at a time. Within a block the copies run
// along the stored direction that lands on neighbouring upright pixels, so
// that the writes follow the upright rows and only the reads, from cached
// rows, jump.
void TurnRows(const uint8_t* rows, size_t rowBytes, int top, int count, int width, const Walk& walk, Bitmap& upright) {
    uint8_t* pixels = upright.RawScanLine(0);
    const ptrdiff_t down = ptrdiff_t(rowBytes);
    const bool rowsStayRows = walk.stepX == 3 || walk.stepX == -3;
    for (int blockTop = 0; blockTop < count; blockTop += kBlock) {
        for (int left = 0; left < width; left += kBlock) {
            const int bottom = std::min(blockTop + kBlock, count), right = std::min(left + kBlock, width);
            const uint8_t* from = rows + blockTop * down + 3 * left;
            uint8_t* to = pixels + walk.origin + (top + blockTop) * walk.stepY + left * walk.stepX;
            if (rowsStayRows) {
                for (int y = blockTop; y < bottom; ++y, from += down, to += walk.stepY) {
                    CopyPixels(from, 3, to, walk.stepX, right - left);
                }
            } else {
                for (int x = left; x < right; ++x, from += 3, to += walk.stepX) {
                    CopyPixels(from, down, to, walk.stepY, bottom - blockTop);
                }
            }
        }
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
    Bitmap upright = Unfilled(UprightSize({stored.Width(), stored.Height()}, orientation));
    TurnRows(stored.ScanLine(0), stored.RowBytes(), 0, stored.Height(), stored.Width(), WalkFor(upright, orientation),
             upright);
    upright.SetModified(false);
    return upright;
}

UprightRows::UprightRows(PictureSize stored, int orientation)
    : stored_(stored),
      orientation_(orientation > 1 && orientation <= 8 ? orientation : 1),
      picture_(Unfilled(UprightSize(stored, orientation_))) {
    if (orientation_ != 1) band_.resize(size_t(kBandRows) * size_t(stored.width) * 3);
}

uint8_t* UprightRows::StoredRow(int y) {
    if (orientation_ == 1) return picture_.RawScanLine(y);
    return band_.data() + size_t(y - bandTop_) * size_t(stored_.width) * 3;
}

void UprightRows::RowDone(int y) {
    if (orientation_ == 1 || (y + 1 - bandTop_ < kBandRows && y + 1 < stored_.height)) return;
    TurnRows(band_.data(), size_t(stored_.width) * 3, bandTop_, y + 1 - bandTop_, stored_.width,
             WalkFor(picture_, orientation_), picture_);
    bandTop_ = y + 1;
}

Bitmap UprightRows::Finish() {
    picture_.SetModified(false);
    return std::move(picture_);
}

}  // namespace dotsmith
