#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Colour.h"

namespace dotsmith {

// The colour table of an indexed picture.
using Palette = std::vector<Colour>;

// entries greys evenly spaced from black to white.
Palette GreyPalette(int entries);

// The sample at x of a row of samples of 1, 2, 4 or 8 bits packed with the
// leftmost pixel in the high bits of each byte.
inline unsigned PackedSample(const uint8_t* row, int x, int bits) {
    if (bits == 8) return row[x];
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1u << bits) - 1);
}

// The colour of an index; an index past the table is damage in the file.
Colour PaletteEntry(const Palette& palette, unsigned index, const std::string& format);

// Scales a sample of `bits` bits to 0..255, rounding to nearest.
inline uint8_t ScaleSample(uint32_t value, int bits) {
    const uint64_t maximum = (uint64_t(1) << bits) - 1;
    return uint8_t((uint64_t(value) * 255 + maximum / 2) / maximum);
}

// Whether a colour less than opaque was composed over white on this thread
// while the note lived: the readers' one way of saying that a picture had
// transparent parts, which a window tells the user of.
class TransparencyComposedOnWhite {
public:
    TransparencyComposedOnWhite() : outer_(std::exchange(current_, &happened_)) {}
    ~TransparencyComposedOnWhite() { current_ = outer_; }
    TransparencyComposedOnWhite(const TransparencyComposedOnWhite&) = delete;
    TransparencyComposedOnWhite& operator=(const TransparencyComposedOnWhite&) = delete;

    bool Happened() const { return happened_; }
    static void Note() {
        if (current_) *current_ = true;
    }

private:
    static inline thread_local bool* current_ = nullptr;
    bool happened_ = false;
    bool* outer_;
};

// A colour with straight alpha composed over white: pictures have no
// transparency, so transparent parts show the paper.
inline Colour OverWhite(int r, int g, int b, int alpha) {
    if (alpha < 255) TransparencyComposedOnWhite::Note();
    const auto mix = [alpha](int c) { return (c * alpha + 255 * (255 - alpha) + 127) / 255; };
    return RGB(mix(r), mix(g), mix(b));
}

}  // namespace dotsmith
