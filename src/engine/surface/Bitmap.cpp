/*
 * Implements the Bitmap's storage, pixel access, resizing, copying and change tracking. Every size
 * passes CheckPictureSize before AllocatePixels, and the white constructor delegates to Unfilled
 * and then fills. Writes through ScanLine or SetPixel call MarkDirty, which grows dirty_ and sets
 * modified_. TakeDirtyRect hands that rectangle over and empties it. Changes to the whole bitmap
 * reset dirty_ to its bounds.
 */
#include "surface/Bitmap.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/Error.h"

namespace dotsmith {

namespace {

// A picture may also take no more than a quarter of the machine's memory, so
// that one absurd file cannot push the whole desktop into swap.
int64_t MaxPicturePixels() {
    // The limit is computed once, on the first call, and reused afterwards.
    static const int64_t limit = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGE_SIZE);
        // sysconf returns -1 when it cannot tell, and then only kMaxPixels applies.
        if (pages <= 0 || pageSize <= 0) return Bitmap::kMaxPixels;
        // A quarter of the bytes, divided by 3 bytes per pixel. With 8 GiB this is 2^31 / 3, about
        // 715 million pixels, so kMaxPixels (2^28) still wins.
        return std::min(Bitmap::kMaxPixels, int64_t(pages) * pageSize / 4 / 3);
    }();
    return limit;
}

[[noreturn]] void FailMemory(int width, int height) {
    throw Error("Not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels.");
}

// Uninitialised pixels, for the constructors to fill or not.
PixelStore AllocatePixels(int width, int height) {
    CheckPictureSize(width, height);
    try {
        // The product fits because the check above caps width * height at 2^28.
        return PixelStore(size_t(width) * size_t(height) * 3);
    } catch (const std::bad_alloc&) {
        FailMemory(width, height);
    }
}

}  // namespace

// For example, 70000 x 70000 fails because 2^28 / 70000 = 3834 < 70000.
void CheckPictureSize(int64_t width, int64_t height) {
    // Divided rather than multiplied, so that no typed or stored size can wrap the product.
    const bool tooLarge = width < 0 || height < 0 || (height != 0 && width > MaxPicturePixels() / height) ||
                          width > MaxPicturePixels() || height > MaxPicturePixels();
    if (tooLarge) {
        throw Error("A picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels is too large to hold.");
    }
}

Bitmap::Bitmap(int width, int height) : Bitmap(Unfilled(width, height)) {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(0xFF));
}

Bitmap Bitmap::Unfilled(int width, int height) {
    Bitmap b;
    b.width_ = std::max(width, 0);
    b.height_ = std::max(height, 0);
    b.pixels_ = AllocatePixels(b.width_, b.height_);
    return b;
}

uint8_t* Bitmap::ScanLine(int y) {
    MarkDirty({0, y, width_, y + 1});
    return RawScanLine(y);
}

Colour Bitmap::Pixel(int x, int y) const {
    if (!Contains(x, y)) return kInvalidColour;
    return LoadPixel(ScanLine(y) + size_t(x) * 3);
}

Colour Bitmap::NearestPixel(int x, int y) const {
    if (IsEmpty()) return kWhite;
    // The IsEmpty test keeps width_ - 1 and height_ - 1 from going negative, which clamp needs.
    return Pixel(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

void Bitmap::SetPixel(int x, int y, Colour c) {
    if (!Contains(x, y)) return;
    // Marks only this pixel rather than the whole row that ScanLine would mark.
    StorePixel(RawScanLine(y) + size_t(x) * 3, ColorToRGB(c));
    MarkDirty({x, y, x + 1, y + 1});
}

void Bitmap::SetSize(int width, int height, Colour fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size keeps the pixels, ignores fill and marks nothing.
    if (width == width_ && height == height_) return;
    PixelStore resized = AllocatePixels(width, height);
    const Colour rgb = ColorToRGB(fill);
    const int keptWidth = std::min(width, width_);
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = resized.data() + size_t(y) * rowBytes;
        int x = 0;
        // With 4x2 grown to 6x3, rows 0-1 copy 4 pixels and fill 2, and row 2 is all fill.
        if (y < height_) {
            std::memcpy(row, ScanLine(y), size_t(keptWidth) * 3);
            x = keptWidth;
        }
        for (; x < width; ++x) StorePixel(row + size_t(x) * 3, rgb);
    }
    // The new store is complete before it replaces the old one, so a throw from AllocatePixels
    // leaves the bitmap untouched.
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
    MarkWhollyChanged();
}

Bitmap& Bitmap::operator=(const Bitmap& source) {
    if (this == &source) return *this;
    // The pixels first: a vector copied over a smaller one allocates its new
    // storage before it lets go of the old, so a failure leaves this whole.
    pixels_ = source.pixels_;
    width_ = source.width_;
    height_ = source.height_;
    transparent_ = source.transparent_;
    transparentColor_ = source.transparentColor_;
    modified_ = source.modified_;
    dirty_ = source.dirty_;
    return *this;
}

void Bitmap::Assign(const Bitmap& source) {
    // The whole bitmap is marked changed even when source is this bitmap.
    if (this != &source) *this = source;
    MarkWhollyChanged();
}

void Bitmap::Exchange(Bitmap& other) noexcept {
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    pixels_.swap(other.pixels_);
    std::swap(transparent_, other.transparent_);
    std::swap(transparentColor_, other.transparentColor_);
    MarkWhollyChanged();
    other.MarkWhollyChanged();
}

void Bitmap::MarkWhollyChanged() noexcept {
    // Clearing first makes dirty_ exactly the bounds. On an empty bitmap it stays empty, but
    // modified_ is still set.
    dirty_ = {};
    MarkDirty(Bounds());
    modified_ = true;
}

void Bitmap::MarkDirty(const Rect& r) {
    // A reversed rectangle is normalized. One that lies wholly outside changes neither dirty_ nor
    // modified_.
    const Rect clipped = Intersection(Normalized(r), Bounds());
    if (clipped.IsEmpty()) return;
    dirty_ = Union(dirty_, clipped);
    modified_ = true;
}

Rect Bitmap::TakeDirtyRect() {
    // modified_ is left as it is; only SetModified clears it.
    const Rect r = dirty_;
    dirty_ = {};
    return r;
}

}  // namespace dotsmith
