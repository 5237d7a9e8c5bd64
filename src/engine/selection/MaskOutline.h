#pragma once
#include <vector>

#include "selection/SelectionMask.h"

namespace dotsmith {

// A straight piece of a selection's outline along pixel edges, from
// (x0, y0) to (x1, y1), either horizontal or vertical.
struct OutlineEdge {
    int x0, y0, x1, y1;
    friend bool operator==(const OutlineEdge&, const OutlineEdge&) = default;
};

// The edges between pixels selected at least by half and those that are not
// (the picture's border counting as unselected), joined into the longest
// straight runs: what the marching outline is drawn along.
std::vector<OutlineEdge> SelectionOutline(const SelectionMask& mask);

}  // namespace dotsmith
