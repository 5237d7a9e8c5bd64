#pragma once
#include "selection/SelectionMask.h"

namespace dotsmith {

// The selection grown by radius pixels in every direction (a round pen run
// along its edge), or shrunk by as much.
void GrowSelection(SelectionMask& mask, int radius);
void ShrinkSelection(SelectionMask& mask, int radius);
// Softens the selection's edges over about radius pixels (a Gaussian blur of
// the mask, approximated by three box blurs).
void FeatherSelection(SelectionMask& mask, double radius);

}  // namespace dotsmith
