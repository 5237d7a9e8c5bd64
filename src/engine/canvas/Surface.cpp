/*
 * Setting a brush colour turns a clear brush solid; other styles stay.
 */
#include "canvas/Surface.h"

namespace dotsmith {

void Surface::SetBrushColor(Colour c) {
    brush_.color = c;
    if (brush_.style == BrushStyle::Clear) brush_.style = BrushStyle::Solid;
}

}  // namespace dotsmith
