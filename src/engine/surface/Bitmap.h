#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/Colour.h"
#include "core/Geometry.h"

namespace dotsmith {

// Memory for large pictures, in pages of 2 MiB where the system has them:
// faulting a large picture in 4 KiB pages costs as much as reading it.
void* AllocatePictureMemory(size_t bytes);
void FreePictureMemory(void* memory, size_t bytes) noexcept;

// Grows a vector without zeroing its new bytes, where something writes
// every one of them anyway: zeroing a large picture costs as much as
// reading it from its file.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    T* allocate(size_t n) { return static_cast<T*>(AllocatePictureMemory(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FreePictureMemory(p, n * sizeof(T)); }
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelStore = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// A 24-bit picture: rows of 3 * width bytes in blue, green, red order, row 0
// at the top. Writes mark the bitmap modified and grow its dirty rectangle,
// which the window uses to repaint only what changed.
class Bitmap {
public:
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;

    Bitmap() = default;
    Bitmap(const Bitmap&) = default;
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    // All or nothing: when the pixels cannot be copied, the bitmap keeps its own.
    Bitmap& operator=(const Bitmap& source);
    // A white bitmap; throws Error when the size cannot be held.
    Bitmap(int width, int height);
    // A bitmap whose pixels are undefined until written, for readers and
    // effects that write every one of them. Throws as the white one does.
    static Bitmap Unfilled(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    Rect Bounds() const { return {0, 0, width_, height_}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    size_t RowBytes() const { return size_t(width_) * 3; }

    // Read access never marks anything.
    const uint8_t* ScanLine(int y) const { return pixels_.data() + size_t(y) * RowBytes(); }
    // Write access marks the row dirty and the bitmap modified.
    uint8_t* ScanLine(int y);
    // Write access for loops that mark what they change themselves (MarkDirty).
    uint8_t* RawScanLine(int y) { return pixels_.data() + size_t(y) * RowBytes(); }

    // Colour of one pixel, kInvalidColour outside the bitmap.
    Colour Pixel(int x, int y) const;
    // The colour at (x, y), or at the nearest pixel of the edge when (x, y)
    // lies outside: a sample taken beyond the picture reads what is nearest
    // to it. White for an empty bitmap.
    Colour NearestPixel(int x, int y) const;
    // Writes nothing outside the bitmap.
    void SetPixel(int x, int y, Colour c);

    // Keeps the top-left pixels and paints any added area with fill.
    // Negative sizes count as 0. Throws Error when the size cannot be held.
    void SetSize(int width, int height, Colour fill = kWhite);
    // Replaces size and pixels by those of source (whole-bitmap assignment);
    // marks the whole bitmap modified. All or nothing, as copying is.
    void Assign(const Bitmap& source);
    // Exchanges size, pixels and transparency with other, which allocates
    // nothing and cannot fail; marks the whole of both bitmaps modified.
    void Exchange(Bitmap& other) noexcept;
    // Kept so that call sites read like the operations they implement: the
    // bitmap is always 24 bits per pixel.
    void SetPixelFormat24() {}

    // Drawing this bitmap elsewhere skips pixels of TransparentColor when set.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    Colour TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(Colour c) { transparentColor_ = ColorToRGB(c); }

    bool Modified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }
    // Marks r (clipped to the bitmap) changed.
    void MarkDirty(const Rect& r);
    Rect DirtyRect() const { return dirty_; }
    // Returns the dirty rectangle and starts a new, empty one.
    Rect TakeDirtyRect();

    // The whole pixel store, for codecs and tests.
    const PixelStore& Pixels() const { return pixels_; }

private:
    // The whole bitmap dirty and modified, as after a change of every pixel.
    void MarkWhollyChanged() noexcept;

    int width_ = 0;
    int height_ = 0;
    PixelStore pixels_;
    bool transparent_ = false;
    Colour transparentColor_ = kWhite;
    bool modified_ = false;
    Rect dirty_{};
};

// Throws Error when a width x height 24-bit picture is not a size we hold:
// negative, over kMaxPixels, or over a quarter of the machine's memory.
void CheckPictureSize(int64_t width, int64_t height);

// The bytes of a colour as stored in a row: blue, green, red.
inline void StorePixel(uint8_t* p, Colour c) {
    p[0] = uint8_t(c >> 16);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c);
}
inline Colour LoadPixel(const uint8_t* p) { return RGB(p[2], p[1], p[0]); }

// Copies pixels from blue, green, red order into red, green, blue order, as
// many files keep them, or back: the same swap serves both ways.
inline void SwapRedAndBlue(const uint8_t* from, uint8_t* to, size_t pixels) {
    for (size_t x = 0; x < pixels; ++x) {
        to[3 * x] = from[3 * x + 2];
        to[3 * x + 1] = from[3 * x + 1];
        to[3 * x + 2] = from[3 * x];
    }
}

}  // namespace dotsmith
