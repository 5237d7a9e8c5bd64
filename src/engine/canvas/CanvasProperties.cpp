#include "canvas/CanvasProperties.h"

#include <array>

#include "canvas/DrawImage.h"

namespace dotsmith {

namespace {

// Repeat counts are bounded so that no figure takes hours; sizes go as far as
// figure coordinates do.
constexpr int kMaxRepeats = 1000;
constexpr int kMaxSize = 1 << 29;

constexpr std::array<CountProperty, 8> kCountProperties{{
    {"stars", "Stars", &TkryDrawImage::stars, 0, kMaxRepeats},
    {"starpoints", "Star points", &TkryDrawImage::starpoints, 2, kMaxStarPoints},
    {"spirals", "Spiral turns", &TkryDrawImage::spirals, 0, kMaxRepeats},
    {"blocks", "Block grid", &TkryDrawImage::blocks, 1, kMaxSize},
    {"SpiroTurns", "Spirograph turns", &TkryDrawImage::SpiroTurns, 0, kMaxRepeats},
    {"CornerSize", "Corner size", &TkryDrawImage::CornerSize, 0, kMaxSize},
    {"FillTolerance", "Fill tolerance", &TkryDrawImage::FillTolerance, 0, 255},
    {"Smoothing", "Stroke smoothing", &TkryDrawImage::Smoothing, 0, 100},
}};

}  // namespace

std::span<const CountProperty> CountProperties() { return kCountProperties; }

}  // namespace dotsmith
