#pragma once
#include <array>
#include <string>

#include "surface/Surface.h"
#include "core/Colour.h"
#include "core/Geometry.h"

namespace dotsmith {

// Constants of the gestures.
constexpr int kSlineThreshold = 5;    // cross movement that turns the straight-line tool
constexpr int kCornerSize = 10;       // corner ellipse of the rounded rectangle
constexpr double kSpiralShrink = 0.99;
constexpr int kSpiralStep = 1;        // in units of pi/18
constexpr int kSpiroTurns = 40;
constexpr Colour kTransColor = kWhite;
constexpr int kMaxPolyCount = 100;    // vertices kept by the polygon and polyline tools
constexpr int kMaxStarPoints = 13;

// The state of the gesture in progress. It is shared by every canvas of the
// program rather than kept per canvas: tools rely on points stored by an
// earlier gesture (the multi-stage figures, the snap point, the selection).
struct GestureState {
    Point StartPoint{0, 0};
    Point PrevPoint{0, 0};
    // Where a smoothed freehand stroke has got to, in fractions of a pixel.
    double SmoothX = 0;
    double SmoothY = 0;
    bool Drawing = false;
    PenMode SavedPenMode = PenMode::Copy;
    Colour PressPenColor = kBlack;
    Colour PressBrushColor = kWhite;
    Rect SelectionRect{0, 0, 256, 256};
    CopyMode WorkCopyMode = CopyMode::SrcCopy;
    std::array<Point, 4> BezierPts{};
    std::array<Point, 5> Vertex{};
    std::array<Point, 4> ArcPts{};
    std::array<Point, kMaxPolyCount + 1> PolyPts{};
    int PolyCount = 0;
    bool Ctrl1Pinned = false;
    bool Ctrl2Pinned = false;
    Point LastEndPoint{0, 0};
    std::array<Point, kMaxStarPoints> StarPts{};
    std::string SlineDir;
    BrushStyle SavedBrushStyle = BrushStyle::Solid;
    int SavedPenWidth = 1;
    Rect ZoomLensRect{0, 0, 50, 50};
    std::array<int, 25> RingKernel{};
};

// The program's one gesture state.
GestureState& Gesture();
// Starts over from the initial values (tests, and a fresh canvas in the CLI).
void ResetGesture();

}  // namespace dotsmith
