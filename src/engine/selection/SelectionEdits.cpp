/*
 * Edits that cut a picture down or change it through a selection mask. CropPicture and
 * AutocropArea work on the whole picture: AutocropArea only measures, and the rectangle it returns
 * is the kind CropPicture takes. KeepChangeInside and FillSelection read the mask's coverage and
 * mix pixels with BlendChannel, so a partly selected pixel gets a partial change. Pixels are read
 * as three bytes each, blue first.
 */
#include "selection/SelectionEdits.h"

#include <algorithm>
#include <cstdlib>

#include "core/Error.h"

namespace dotsmith {

void CropPicture(Bitmap& picture, Rect area) {
    // Normalizing first lets a rectangle dragged right to left or upward crop the same area, and
    // clipping keeps the row copies below inside the picture.
    area = Intersection(Normalized(area), picture.Bounds());
    if (area.IsEmpty()) throw Error("The area to crop to lies outside the picture.");
    Bitmap cropped = Bitmap::Unfilled(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y) {
        // Each row copies exactly the cropped width in bytes, starting three bytes per pixel into
        // the source row.
        std::copy_n(picture.ScanLine(area.top + y) + size_t(area.left) * 3, cropped.RowBytes(), cropped.RawScanLine(y));
    }
    picture.Exchange(cropped);
}

namespace {

// The channels promote to int, so a difference can go below zero before abs is taken.
bool IsBorderPixel(const uint8_t* pixel, const uint8_t* border, int fuzz) {
    return std::abs(pixel[0] - border[0]) <= fuzz && std::abs(pixel[1] - border[1]) <= fuzz &&
           std::abs(pixel[2] - border[2]) <= fuzz;
}

}  // namespace

Rect AutocropArea(const Bitmap& picture, std::optional<Colour> border, int fuzz) {
    if (picture.IsEmpty()) return {};
    uint8_t colour[3];
    if (border) {
        const Colour c = ColorToRGB(*border);
        colour[0] = BlueOf(c);
        colour[1] = GreenOf(c);
        colour[2] = RedOf(c);
    } else {
        // Without a colour given, the first pixel of the top row sets the border colour.
        std::copy_n(picture.ScanLine(0), 3, colour);
    }
    const int width = picture.Width();
    const auto rowIsBorder = [&](int y) {
        const uint8_t* pixel = picture.ScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 3) {
            if (!IsBorderPixel(pixel, colour, fuzz)) return false;
        }
        return true;
    };
    int top = 0;
    while (top < picture.Height() && rowIsBorder(top)) ++top;
    if (top == picture.Height()) return {0, 0, 1, 1};
    int bottom = picture.Height();
    while (rowIsBorder(bottom - 1)) --bottom;
    // The columns: the leftmost and rightmost pixel of no border colour in the rows left.
    int left = width;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = picture.ScanLine(y);
        // Each row's scan stops at the leftmost column found so far, so left can only move
        // outward; right is found the same way from the far side.
        int x = 0;
        while (x < left && IsBorderPixel(row + size_t(x) * 3, colour, fuzz)) ++x;
        left = std::min(left, x);
        int end = width;
        while (end > right && IsBorderPixel(row + size_t(end - 1) * 3, colour, fuzz)) --end;
        right = std::max(right, end);
    }
    return {left, top, right, bottom};
}

void KeepChangeInside(Bitmap& changed, const Bitmap& original, const SelectionMask& mask) {
    for (int y = 0; y < changed.Height(); ++y) {
        const uint8_t* coverage = mask.Row(y);
        const uint8_t* before = original.ScanLine(y);
        uint8_t* after = changed.RawScanLine(y);
        bool rowChanged = false;
        for (int x = 0; x < changed.Width(); ++x) {
            // Wholly selected pixels keep the change untouched.
            if (coverage[x] == 255) continue;
            for (int c = 0; c < 3; ++c) {
                const size_t i = size_t(x) * 3 + size_t(c);
                // Example: before 10, after 210 and coverage 64 give 10 + (200 * 64 + 127) / 255 =
                // 60.
                const uint8_t kept = BlendChannel(before[i], after[i], coverage[x]);
                rowChanged |= kept != after[i];
                after[i] = kept;
            }
        }
        // Only rows where some channel really moved are marked dirty.
        if (rowChanged) changed.MarkDirty({0, y, changed.Width(), y + 1});
    }
}

void FillSelection(Bitmap& picture, const SelectionMask& mask, Colour colour) {
    const Colour c = ColorToRGB(colour);
    const uint8_t channels[3] = {BlueOf(c), GreenOf(c), RedOf(c)};
    // Only the bounds are walked, since every pixel outside them has zero coverage.
    const Rect area = mask.Bounds();
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* coverage = mask.Row(y);
        uint8_t* row = picture.ScanLine(y);
        for (int x = area.left; x < area.right; ++x) {
            for (int i = 0; i < 3; ++i) row[size_t(x) * 3 + size_t(i)] = BlendChannel(row[size_t(x) * 3 + size_t(i)], channels[i], coverage[x]);
        }
    }
}

}  // namespace dotsmith
