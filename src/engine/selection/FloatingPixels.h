#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "selection/SelectionMask.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// How lifted pixels are sampled when scaled or rotated.
enum class Resampling { Nearest, Bilinear, Bicubic };

// Where lifted pixels stand: the box their source rectangle is stretched to
// (in picture coordinates, pixel edges), turned by angle radians about its
// centre (clockwise on screen for a positive angle).
struct FloatPlacement {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double angle = 0;

    double CentreX() const { return left + width / 2; }
    double CentreY() const { return top + height / 2; }
    // The same placement moved by whole pixels: the rendered pixels are the same, shifted.
    bool IsShiftOf(const FloatPlacement& other) const;
    friend bool operator==(const FloatPlacement&, const FloatPlacement&) = default;
};

// Pixels with a coverage each: the pixels lifted out of a selection, or a
// pasted picture, and what they become once placed.
struct CoveredPixels {
    Rect area;  // in picture coordinates
    Bitmap pixels;
    std::vector<uint8_t> coverage;  // one per pixel, row by row

    uint8_t CoverageAt(int x, int y) const { return coverage[size_t(y) * size_t(area.Width()) + size_t(x)]; }
};

// The selected pixels of picture within the selection's bounds.
CoveredPixels LiftSelection(const Bitmap& picture, const SelectionMask& mask);
// A whole picture, wholly covered, standing at the top-left corner.
CoveredPixels WholePicture(const Bitmap& picture);

// The lifted pixels as they look at placement: the area of whole pixels the
// placed box touches, each pixel sampled at its centre. The source's own
// place gives the source back unchanged with every resampling.
CoveredPixels PlacePixels(const CoveredPixels& lifted, const FloatPlacement& placement, Resampling resampling);

// Lays placed pixels over picture, blended by their coverage; only what lies
// inside the picture is drawn.
void CompositeOver(Bitmap& picture, const CoveredPixels& placed);

// "nearest", "bilinear", "bicubic"; false for another name.
bool ParseResampling(std::string_view name, Resampling& out);

}  // namespace dotsmith
