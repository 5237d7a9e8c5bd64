/*
 * Reduces a picture to a palette of at most 256 colours plus one index per pixel. QuantizeTo256
 * first tries IndexExactly, which keeps the picture's own colours and gives up at the 257th
 * distinct one. A picture with more colours goes to WuQuantizer, whose histogram, built once in
 * its constructor, yields the palette. Dither then maps each pixel to that palette through
 * NearestColour and spreads each pixel's rounding error to its neighbours. Pixels are three bytes
 * each, blue first, as the reversed channel reads show.
 */
#include "formats/writers/Quantize.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>

#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr size_t kMaxColours = 256;

// The picture's own colours when there are at most 256 of them.
bool IndexExactly(const Bitmap& picture, IndexedPicture& out) {
    // Maps each colour to its palette index; previous and previousIndex skip the lookup while a
    // run of equal pixels repeats one colour.
    std::unordered_map<Colour, uint8_t> indexOf;
    out.indices.resize(size_t(picture.Width()) * size_t(picture.Height()));
    uint8_t* index = out.indices.data();
    Colour previous = kInvalidColour;
    uint8_t previousIndex = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const Colour c = LoadPixel(row + 3 * x);
            if (c != previous) {
                auto [it, added] = indexOf.try_emplace(c, uint8_t(out.palette.size()));
                if (added) {
                    // A new colour when 256 are already listed means the picture has too many; out
                    // is left partly filled, and the caller overwrites both its palette and its
                    // indices.
                    if (out.palette.size() == kMaxColours) return false;
                    out.palette.push_back(c);
                }
                previous = c;
                previousIndex = it->second;
            }
            *index++ = previousIndex;
        }
    }
    return true;
}

// Wu's colour quantiser over a 32-level-per-channel histogram: cumulative
// moments give any box's count, colour sums and variance in constant time,
// and each step splits the box of largest variance where the split lowers
// the total variance most.
class WuQuantizer {
public:
    explicit WuQuantizer(const Bitmap& picture) {
        for (int y = 0; y < picture.Height(); ++y) {
            const uint8_t* row = picture.ScanLine(y);
            // The bytes are blue, green, red, so they are passed reversed as red, green, blue.
            for (int x = 0; x < picture.Width(); ++x, row += 3) Add(row[2], row[1], row[0]);
        }
        // Turns the histogram into cumulative sums; Volume, and so every box query in MakePalette,
        // needs this done first.
        Accumulate();
    }

    // Splits the whole colour cube until there are colours boxes or none can be split, each time
    // next splitting the box of largest variance; each box's entry is its pixels' mean colour.
    Palette MakePalette(size_t colours) {
        std::vector<Box> boxes(colours);
        std::vector<double> variance(colours, 0.0);
        boxes[0] = {0, kSide - 1, 0, kSide - 1, 0, kSide - 1};
        size_t count = 1;
        size_t next = 0;
        while (count < colours) {
            if (Cut(boxes[next], boxes[count])) {
                variance[next] = Variance(boxes[next]);
                variance[count] = Variance(boxes[count]);
                ++count;
            } else {
                // A box with no valid cut gets zero variance so that it is never chosen again.
                variance[next] = 0.0;
            }
            next = size_t(std::max_element(variance.begin(), variance.begin() + long(count)) - variance.begin());
            // No box has any spread left, so the palette ends with fewer than colours entries.
            if (variance[next] <= 0.0) break;
        }
        Palette palette;
        for (size_t i = 0; i < count; ++i) {
            const double weight = double(Volume(boxes[i], weight_));
            // Cut never makes an empty box, so only the first box can hold no pixels, when the
            // picture has none; it adds no entry.
            if (weight <= 0) continue;
            palette.push_back(RGB(RoundHalfEven(double(Volume(boxes[i], red_)) / weight),
                                  RoundHalfEven(double(Volume(boxes[i], green_)) / weight),
                                  RoundHalfEven(double(Volume(boxes[i], blue_)) / weight)));
        }
        return palette;
    }

private:
    static constexpr int kSide = 33;  // 32 levels plus a zero plane for the sums
    enum Axis { kRed, kGreen, kBlue };

    // Lower bounds exclusive, upper inclusive.
    struct Box {
        // The whole cube, 0..32 on each axis, therefore holds levels 1..32.
        int r0, r1, g0, g1, b0, b1;
        int Bound(Axis a, bool upper) const {
            return a == kRed ? (upper ? r1 : r0) : a == kGreen ? (upper ? g1 : g0) : (upper ? b1 : b0);
        }
    };

    // Index into the flat 33 by 33 by 33 arrays, blue varying fastest.
    static size_t At(int r, int g, int b) { return size_t((r * kSide + g) * kSide + b); }

    void Add(int r, int g, int b) {
        // Keeps each channel's top five bits, shifted past the zero plane: red 200 lands in cell
        // (200 >> 3) + 1 = 26, so cells run 1..32 and index 0 stays zero.
        const size_t i = At((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
        ++weight_[i];
        red_[i] += r;
        green_[i] += g;
        blue_[i] += b;
        squares_[i] += double(r * r + g * g + b * b);
    }

    template <typename T>
    static void AccumulateOne(std::vector<T>& m) {
        // The ascending loops make each entry the sum over every cell at or below it on all three
        // axes: its own value plus the three lower neighbours' sums, minus the three pairs counted
        // twice, plus the corner they share. At index 1 the neighbours read the zero plane.
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b)
                    m[At(r, g, b)] += m[At(r - 1, g, b)] + m[At(r, g - 1, b)] + m[At(r, g, b - 1)] -
                                      m[At(r - 1, g - 1, b)] - m[At(r - 1, g, b - 1)] - m[At(r, g - 1, b - 1)] +
                                      m[At(r - 1, g - 1, b - 1)];
    }

    void Accumulate() {
        AccumulateOne(weight_);
        AccumulateOne(red_);
        AccumulateOne(green_);
        AccumulateOne(blue_);
        AccumulateOne(squares_);
    }

    template <typename T>
    static T Volume(const Box& c, const std::vector<T>& m) {
        // Inclusion-exclusion of eight corner sums leaves the sum over cells with r0 < r <= r1, g0
        // < g <= g1 and b0 < b <= b1, in eight reads whatever the box's size.
        return m[At(c.r1, c.g1, c.b1)] - m[At(c.r1, c.g1, c.b0)] - m[At(c.r1, c.g0, c.b1)] + m[At(c.r1, c.g0, c.b0)] -
               m[At(c.r0, c.g1, c.b1)] + m[At(c.r0, c.g1, c.b0)] + m[At(c.r0, c.g0, c.b1)] - m[At(c.r0, c.g0, c.b0)];
    }

    // The sum over the part of c up to position on one axis.
    template <typename T>
    static T Slice(Box c, Axis axis, int position, const std::vector<T>& m) {
        (axis == kRed ? c.r1 : axis == kGreen ? c.g1 : c.b1) = position;
        return Volume(c, m);
    }

    // The box's total squared distance from its mean colour: the sum of squares minus the squared
    // sums over the count. A box of at most one pixel counts as zero.
    double Variance(const Box& c) const {
        const double w = double(Volume(c, weight_));
        if (w <= 1) return 0.0;
        const double r = double(Volume(c, red_)), g = double(Volume(c, green_)), b = double(Volume(c, blue_));
        return Volume(c, squares_) - (r * r + g * g + b * b) / w;
    }

    // The best split of c on one axis: the position and how much it is worth.
    std::pair<int, double> BestCut(const Box& c, Axis axis) const {
        const double wholeW = double(Volume(c, weight_));
        const double wholeR = double(Volume(c, red_)), wholeG = double(Volume(c, green_)),
                     wholeB = double(Volume(c, blue_));
        int bestCut = -1;
        double best = 0.0;
        // Cut i keeps cells up to i in the lower part; starting one past the lower bound and
        // stopping before the upper leaves at least one cell on each side.
        for (int i = c.Bound(axis, false) + 1; i < c.Bound(axis, true); ++i) {
            const double w = double(Slice(c, axis, i, weight_));
            // A cut with every pixel on one side splits nothing.
            if (w <= 0 || w >= wholeW) continue;
            const double r = double(Slice(c, axis, i, red_)), g = double(Slice(c, axis, i, green_)),
                         b = double(Slice(c, axis, i, blue_));
            // The sum of squares is the same however the box is cut, so maximising the two parts'
            // squared sums over their counts minimises their combined squared error.
            const double score = (r * r + g * g + b * b) / w +
                                 ((wholeR - r) * (wholeR - r) + (wholeG - g) * (wholeG - g) +
                                  (wholeB - b) * (wholeB - b)) /
                                     (wholeW - w);
            if (score > best) {
                best = score;
                bestCut = i;
            }
        }
        // bestCut stays -1 when no position leaves pixels on both sides.
        return {bestCut, best};
    }

    bool Cut(Box& first, Box& second) const {
        const auto [cutR, maxR] = BestCut(first, kRed);
        const auto [cutG, maxG] = BestCut(first, kGreen);
        const auto [cutB, maxB] = BestCut(first, kBlue);
        // Ties go to red, then to green.
        const Axis axis = (maxR >= maxG && maxR >= maxB) ? kRed : (maxG >= maxB ? kGreen : kBlue);
        const int cut = axis == kRed ? cutR : axis == kGreen ? cutG : cutB;
        if (cut < 0) return false;
        second = first;
        switch (axis) {
            // The boxes share the cut as first's inclusive upper bound and second's exclusive
            // lower bound, so cell cut goes to first.
            case kRed: first.r1 = second.r0 = cut; break;
            case kGreen: first.g1 = second.g0 = cut; break;
            case kBlue: first.b1 = second.b0 = cut; break;
        }
        return true;
    }

    std::vector<int64_t> weight_ = std::vector<int64_t>(size_t(kSide) * kSide * kSide);
    std::vector<int64_t> red_ = weight_, green_ = weight_, blue_ = weight_;
    std::vector<double> squares_ = std::vector<double>(weight_.size());
};

// Nearest palette entry of a colour, remembered per cell of 64 levels a
// channel: dithering asks for the same few colours millions of times.
class NearestColour {
public:
    // 2^18 entries, one per 64 by 64 by 64 cell, with -1 meaning not yet searched.
    explicit NearestColour(const Palette& palette) : palette_(palette), cache_(size_t(1) << 18, -1) {}

    uint8_t Find(int r, int g, int b) {
        // Each channel's top six bits pick the cell: red 200 falls in red cell 50, which holds
        // 200..203.
        int16_t& cached = cache_[size_t((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2))];
        // The first request for a cell searches at its colour with bit 1 set (200 becomes 202),
        // near the cell's middle, and that answer then serves the whole cell.
        if (cached < 0) cached = int16_t(Search(r | 2, g | 2, b | 2));
        return uint8_t(cached);
    }

private:
    size_t Search(int r, int g, int b) const {
        size_t best = 0;
        int bestDistance = INT32_MAX;
        for (size_t i = 0; i < palette_.size(); ++i) {
            const int dr = RedOf(palette_[i]) - r, dg = GreenOf(palette_[i]) - g, db = BlueOf(palette_[i]) - b;
            const int distance = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index among equally near entries.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    }

    const Palette& palette_;
    std::vector<int16_t> cache_;
};

// Floyd-Steinberg error diffusion, serpentine, so that no direction shows.
std::vector<uint8_t> Dither(const Bitmap& picture, const Palette& palette) {
    const int width = picture.Width();
    NearestColour nearest(palette);
    std::vector<uint8_t> indices(size_t(width) * size_t(picture.Height()));
    // Errors in sixteenths, one pixel of margin on each side.
    std::vector<int> current(size_t(width + 2) * 3), below(current.size());
    for (int y = 0; y < picture.Height(); ++y) {
        // Even rows run left to right and odd rows right to left; step turns the neighbour offsets
        // with them.
        const bool leftToRight = y % 2 == 0;
        const int step = leftToRight ? 1 : -1;
        const uint8_t* row = picture.ScanLine(y);
        // below is cleared before this row spreads into it; after the row, the swap makes it
        // current.
        std::fill(below.begin(), below.end(), 0);
        for (int i = 0, x = leftToRight ? 0 : width - 1; i < width; ++i, x += step) {
            // Pixel x has error slot x + 1, so the margins absorb the spread past either edge
            // without a bounds check.
            int* error = &current[size_t(x + 1) * 3];
            std::array<int, 3> wanted{};
            // c is 0 for red, 1 for green and 2 for blue, read from bytes 2, 1 and 0; the
            // sixteenths carried to this pixel are added back before clamping to a byte.
            for (int c = 0; c < 3; ++c) wanted[size_t(c)] = ClampByte(row[3 * x + 2 - c] + (error[c] + 8) / 16);
            const uint8_t index = nearest.Find(wanted[0], wanted[1], wanted[2]);
            indices[size_t(y) * size_t(width) + size_t(x)] = index;
            const Colour got = palette[index];
            const std::array<int, 3> gotChannels{RedOf(got), GreenOf(got), BlueOf(got)};
            for (int c = 0; c < 3; ++c) {
                // The error is measured from the clamped value, so each spread error lies within
                // plus or minus 255.
                const int e = wanted[size_t(c)] - gotChannels[size_t(c)];
                // 7/16 goes to the next pixel in scan order, 3/16 to the one below and behind,
                // 5/16 straight below and 1/16 below and ahead; the weights sum to sixteen.
                error[step * 3 + c] += e * 7;
                below[size_t(x + 1 - step) * 3 + size_t(c)] += e * 3;
                below[size_t(x + 1) * 3 + size_t(c)] += e * 5;
                below[size_t(x + 1 + step) * 3 + size_t(c)] += e;
            }
        }
        std::swap(current, below);
    }
    return indices;
}

}  // namespace

IndexedPicture QuantizeTo256(const Bitmap& picture) {
    IndexedPicture out;
    // A picture with at most 256 colours needs neither reduction nor dithering.
    if (IndexExactly(picture, out)) return out;
    out.palette = WuQuantizer(picture).MakePalette(kMaxColours);
    out.indices = Dither(picture, out.palette);
    return out;
}

}  // namespace dotsmith
