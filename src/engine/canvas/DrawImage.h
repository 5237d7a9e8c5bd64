#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "surface/Bitmap.h"
#include "canvas/AirBrush.h"
#include "canvas/CanvasHost.h"
#include "canvas/GestureState.h"
#include "canvas/PenPressure.h"
#include "canvas/Pointer.h"
#include "surface/Surface.h"
#include "core/Numbers.h"
#include "effects/PaintFX.h"
#include "selection/SelectionMask.h"

namespace dotsmith {

// The canvas component: the painting, its drawing surface, and the pointer
// handlers that run the current tool (named by Shape) on it.
struct ToolEvent;

class TkryDrawImage {
public:
    using ColorPickedHandler = std::function<void(TkryDrawImage& sender, Colour color)>;

    // Constructed and loaded: a 256 x 256 white picture, a transparent brush,
    // a black pen and the tool "line". host may be null (no window).
    explicit TkryDrawImage(CanvasHost* host = nullptr);
    TkryDrawImage(const TkryDrawImage&) = delete;
    TkryDrawImage& operator=(const TkryDrawImage&) = delete;

    // Published properties; each is a plain store read by the tools.
    std::string Shape = "line";
    bool polygonchecked = false;
    int stars = 1;
    int starpoints = 5;
    int blocks = 32;
    int spirals = 3;
    // Steps of the spirograph, in units of 36 (a full turn of its small circle).
    int SpiroTurns = kSpiroTurns;
    // Width and height of the rounded rectangle's corner ellipse.
    int CornerSize = kCornerSize;
    // The fill tool: how far a colour may be from the clicked one and still
    // be filled (0: the exact colour), and whether every such pixel of the
    // picture is filled rather than the connected area (Shift at the click).
    int FillTolerance = 0;
    bool FillEveryMatch = false;
    // A tablet pen's pressure (0..1) for the pointer event being handled;
    // none for a mouse. What it changes, and how, in the tools that take it.
    std::optional<double> Pressure;
    PressureUse PenPressureUse = PressureUse::Off;
    PressureCurve PenPressureCurve = PressureCurve::Linear;
    // How much the freehand pen evens out the pointer's path, 0 (not at all) to 100.
    int Smoothing = 0;
    ColorPickedHandler onColorPicked;

    // starpoints as the star and symmetry tools use it: StarPts holds at most
    // 13 points and a figure needs at least 2.
    int StarPointCount() const { return ClampRange(starpoints, 2, kMaxStarPoints); }

    // The working copies of the tools and effects.
    Bitmap WorkBitmap;
    Bitmap ZoomCopy;
    // The effects library every tool and command of this canvas goes through.
    TkryPaintFX PaintFX;
    TAirBrush AirBrush;
    // Tone table of Split Light, built once.
    const dotsmith::SplitLightCurve SplitLightCurve = MakeSplitLightCurve();

    const Bitmap& Picture() const { return picture_; }
    Bitmap& Picture() { return picture_; }
    // Takes a copy of picture; the new picture comes with a fresh drawing
    // surface whose pen and brush are at their defaults.
    void SetPicture(const Bitmap& picture);
    Surface& Canvas() { return surface_; }
    const Surface& Canvas() const { return surface_; }
    int Width() const { return picture_.Width(); }
    int Height() const { return picture_.Height(); }

    // With pixels selected in clip, the fill tool changes only those. clip
    // belongs to the caller and outlives the canvas.
    void ClipFillsTo(const SelectionMask* clip) { fillClip_ = clip; }
    const SelectionMask* FillClip() const;

    CanvasHost& Host() { return *host_; }
    void SetHost(CanvasHost* host);

    void MouseDown(MouseButton button, ShiftState shift, int x, int y);
    void MouseMove(ShiftState shift, int x, int y);
    void MouseUp(MouseButton button, ShiftState shift, int x, int y);
    // The right-button press: ends or re-anchors a multi-click figure.
    void EndMultiPoint(int x, int y, ShiftState shift);

    // SelectionRect := the whole picture, then a plain copy of it into WorkBitmap.
    void CaptureWholePicture();
    // Sizes WorkBitmap to the selection and fills it with color.
    void ClearWorkBitmap(Colour color);
    // Copies the selection into WorkBitmap under the gesture's WorkCopyMode.
    void CaptureSelection();
    void CaptureZoomCopy();
    void FireColorPicked(Colour color);

    // The effects, backdrop and preview windows belong to the host, which
    // shows them for the canvas.
    void ShowEffects() { Host().ShowWindow(CanvasWindow::Effects); }
    void ShowBackdrops() { Host().ShowWindow(CanvasWindow::Backdrops); }
    void ShowPreview(const Bitmap& picture) { Host().ShowPreview(picture); }
    void ShowPreview(Bitmap&& picture) { Host().ShowPreview(std::move(picture)); }

private:
    void Loaded();
    bool Inside(int x, int y) const { return picture_.Contains(x, y); }
    ToolEvent MakeEvent(MouseButton button, ShiftState shift, int x, int y);
    void RunReleaseSteps(ToolEvent& event);

    Bitmap picture_;
    Surface surface_{picture_};
    CanvasHost* host_;
    NullCanvasHost nullHost_;
    bool leftPressedInside_ = false;
    const SelectionMask* fillClip_ = nullptr;
};

// The pixels a selection covers, as a rectangle with right and bottom
// excluded: one dragged leftwards or upwards covers the same pixels as one
// dragged the other way.
Rect SelectionBounds(const Rect& selection);

// Per channel (a + b) div 2, system colours resolved.
Colour MixColors(Colour a, Colour b);
// A point in units finer than a pixel (the spiral works in hundredths):
// 64-bit, so that any picture coordinate scaled up still fits.
struct WidePoint {
    int64_t x = 0;
    int64_t y = 0;
};

// p turned about centre by angle radians (clockwise on screen for a positive
// angle, since y grows downwards), rounded.
Point RotatePoint(Point centre, Point p, double angle);
// The point at fraction f of the way from centre to p along the same ray, rounded.
Point PointAlong(Point centre, Point p, double fraction);
WidePoint RotateWidePoint(WidePoint centre, WidePoint p, double angle);
WidePoint WidePointAlong(WidePoint centre, WidePoint p, double fraction);

}  // namespace dotsmith
