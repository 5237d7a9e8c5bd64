#pragma once
#include <optional>

#include "selection/SelectionMask.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// Keeps the part of picture inside area (clipped to it); throws Error when
// nothing of area lies inside.
void CropPicture(Bitmap& picture, Rect area);

// The part of picture left when its borders of one colour are trimmed: of the
// colour given, or else of the colour of its top-left corner. A pixel belongs
// to a border when each channel differs by at most fuzz. A picture of that one
// colour throughout keeps its top-left pixel.
Rect AutocropArea(const Bitmap& picture, std::optional<Colour> border, int fuzz);

// Each pixel of changed inside the selection's bounds goes back toward
// original's pixel as the selection leaves it out: wholly selected pixels
// keep the change, unselected ones are as they were. Both pictures have the
// mask's size.
void KeepChangeInside(Bitmap& changed, const Bitmap& original, const SelectionMask& mask);

// Paints the selected pixels with colour, blended by coverage.
void FillSelection(Bitmap& picture, const SelectionMask& mask, Colour colour);

}  // namespace dotsmith
