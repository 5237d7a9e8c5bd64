#include <gtest/gtest.h>

#include "canvas/Surface.h"

namespace dotsmith {
namespace {

TEST(Surface, BrushColourMakesAClearBrushSolid) {
    Bitmap b(4, 4);
    Surface s(b);
    s.SetBrushStyle(BrushStyle::Clear);
    s.SetBrushColor(RGB(255, 0, 0));
    EXPECT_EQ(s.GetBrush().style, BrushStyle::Solid);
    s.SetBrushStyle(BrushStyle::Cross);
    s.SetBrushColor(kBlack);
    EXPECT_EQ(s.GetBrush().style, BrushStyle::Cross);
}

}  // namespace
}  // namespace dotsmith
