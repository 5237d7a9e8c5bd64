#include "selection/MaskFilters.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <vector>

namespace dotsmith {

namespace {

// Each value of line becomes the largest within halfWidth either side.
void SlidingMaximum(const uint8_t* line, int length, int halfWidth, uint8_t* out) {
    std::deque<int> candidates;  // indices with falling values
    int next = 0;
    for (int x = 0; x < length; ++x) {
        for (; next < length && next <= x + halfWidth; ++next) {
            while (!candidates.empty() && line[candidates.back()] <= line[next]) candidates.pop_back();
            candidates.push_back(next);
        }
        while (candidates.front() < x - halfWidth) candidates.pop_front();
        out[x] = line[candidates.front()];
    }
}

}  // namespace

void GrowSelection(SelectionMask& mask, int radius) {
    if (radius <= 0 || mask.IsEmpty()) return;
    const int width = mask.Width();
    const int height = mask.Height();
    // A disc is a stack of rows of half-widths w(dy); each row's sliding
    // maximum for each half-width is taken once and the disc's rows combined.
    std::vector<int> halfWidths(size_t(radius) + 1);
    for (int dy = 0; dy <= radius; ++dy) halfWidths[size_t(dy)] = int(std::floor(std::sqrt(double(radius * radius - dy * dy))));
    SelectionMask grown(width, height);
    std::map<int, std::vector<uint8_t>> rowMaxima;  // by half-width, for one source row
    for (int y = 0; y < height; ++y) {
        rowMaxima.clear();
        for (int dy = 0; dy <= radius; ++dy) {
            auto& maxima = rowMaxima[halfWidths[size_t(dy)]];
            if (!maxima.empty()) continue;
            maxima.resize(size_t(width));
            SlidingMaximum(mask.Row(y), width, halfWidths[size_t(dy)], maxima.data());
        }
        for (int dy = -radius; dy <= radius; ++dy) {
            const int target = y + dy;
            if (target < 0 || target >= height) continue;
            const auto& maxima = rowMaxima[halfWidths[size_t(std::abs(dy))]];
            uint8_t* row = grown.MutableRow(target);
            for (int x = 0; x < width; ++x) row[x] = std::max(row[x], maxima[size_t(x)]);
        }
    }
    grown.FindBounds();
    mask = std::move(grown);
}

void ShrinkSelection(SelectionMask& mask, int radius) {
    if (radius <= 0 || mask.IsEmpty()) return;
    mask.Invert();
    GrowSelection(mask, radius);
    mask.Invert();
}

namespace {

// A box blur of length 2 * half + 1 along one line of stride step, edges
// read as nothing selected.
void BoxBlurLine(float* line, int length, size_t step, int half, std::vector<float>& scratch) {
    scratch.assign(size_t(length) + 1, 0.0f);
    for (int i = 0; i < length; ++i) scratch[size_t(i) + 1] = scratch[size_t(i)] + line[size_t(i) * step];
    const float scale = 1.0f / float(2 * half + 1);
    for (int i = 0; i < length; ++i) {
        const int from = std::max(i - half, 0);
        const int to = std::min(i + half + 1, length);
        line[size_t(i) * step] = (scratch[size_t(to)] - scratch[size_t(from)]) * scale;
    }
}

}  // namespace

void FeatherSelection(SelectionMask& mask, double radius) {
    if (radius <= 0 || mask.IsEmpty()) return;
    const int width = mask.Width();
    const int height = mask.Height();
    // Three passes of a box of width w give a Gaussian of variance 3 (w² - 1) / 12;
    // the radius is taken as two standard deviations.
    const double sigma = radius / 2;
    const int half = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<float> values(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) std::copy_n(mask.Row(y), width, values.begin() + std::ptrdiff_t(y) * width);
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) BoxBlurLine(values.data() + size_t(y) * size_t(width), width, 1, half, scratch);
        for (int x = 0; x < width; ++x) BoxBlurLine(values.data() + x, height, size_t(width), half, scratch);
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = mask.MutableRow(y);
        for (int x = 0; x < width; ++x) row[x] = uint8_t(std::lround(std::clamp(values[size_t(y) * size_t(width) + size_t(x)], 0.0f, 255.0f)));
    }
    mask.FindBounds();
}

}  // namespace dotsmith
