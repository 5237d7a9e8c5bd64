/*
 * Routes the canvas's pointer events to the current tool, found by Shape in the tool table, and
 * keeps the gesture state the tools share. A press records the start point and colours. While
 * Drawing, a move calls the tool's move or band step. A release runs the release steps and usually
 * ends the gesture, and a right press ends a multi-click figure. The pen mode is saved before each
 * step and restored after it, so a tool's change to it lasts only for that step.
 */
#include "canvas/DrawImage.h"

#include <cmath>

#include "canvas/ToolTable.h"
#include "core/Numbers.h"

namespace dotsmith {

// A null host is replaced by the member that ignores everything, here and in SetHost, so host_ is
// never null.
TkryDrawImage::TkryDrawImage(CanvasHost* host) : host_(host ? host : &nullHost_) {
    Gesture().LastEndPoint = {0, 0};
    Gesture().ZoomLensRect = {0, 0, 50, 50};
    Gesture().SelectionRect = {0, 0, 256, 256};
    Loaded();
}

void TkryDrawImage::Loaded() {
    picture_.SetSize(256, 256);
    surface_.SetBrushColor(kWhite);
    surface_.FillRect(picture_.Bounds());
    // The brush is made clear after the white fill, so figures are drawn unfilled until a tool
    // sets a brush.
    surface_.SetBrushStyle(BrushStyle::Clear);
    surface_.SetPenColor(kBlack);
}

void TkryDrawImage::SetPicture(const Bitmap& picture) {
    picture_.Assign(picture);
    surface_ = Surface(picture_);
}

void TkryDrawImage::SetHost(CanvasHost* host) { host_ = host ? host : &nullHost_; }

const SelectionMask* TkryDrawImage::FillClip() const {
    // A clip that is empty or sized differently from the picture is reported as no clip.
    const bool fits = fillClip_ && !fillClip_->IsEmpty() && fillClip_->Width() == Width() && fillClip_->Height() == Height();
    return fits ? fillClip_ : nullptr;
}

ToolEvent TkryDrawImage::MakeEvent(MouseButton button, ShiftState shift, int x, int y) {
    return ToolEvent{*this, Gesture(), button, shift, x, y};
}

void TkryDrawImage::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    GestureState& g = Gesture();
    g.PressPenColor = surface_.GetPen().color;
    g.PressBrushColor = surface_.GetBrush().color;
    if (button == MouseButton::Right) {
        EndMultiPoint(x, y, shift);
        return;
    }
    leftPressedInside_ = button == MouseButton::Left && Inside(x, y);
    // Shift+Ctrl starts the gesture at the point the last right press left and moves the system
    // pointer there.
    if (shift.shift && shift.ctrl) {
        x = g.LastEndPoint.x;
        y = g.LastEndPoint.y;
        host_->WarpPointer(g.LastEndPoint);
    }
    surface_.MoveTo(x, y);
    g.StartPoint = {x, y};
    g.PrevPoint = {x, y};
    g.SmoothX = x;
    g.SmoothY = y;
    g.SlineDir = "none";
    g.Drawing = true;
    g.SavedPenMode = surface_.GetPen().mode;
    if (const ToolSteps* tool = Tools().Find(Shape); tool && tool->press) {
        ToolEvent event = MakeEvent(button, shift, x, y);
        tool->press(event);
    }
    surface_.SetPenMode(g.SavedPenMode);
}

void TkryDrawImage::EndMultiPoint(int x, int y, ShiftState shift) {
    GestureState& g = Gesture();
    if (const ToolSteps* tool = Tools().Find(Shape); tool && tool->rightPress) {
        ToolEvent event = MakeEvent(MouseButton::Right, shift, x, y);
        tool->rightPress(event);
    }
    surface_.SetPenMode(g.SavedPenMode);
    // A later Shift+Ctrl press starts from this point.
    g.LastEndPoint = {x, y};
}

void TkryDrawImage::MouseMove(ShiftState shift, int x, int y) {
    host_->PointerMoved(shift, x, y);
    // Ctrl+Alt moves reach the host but no tool, and they leave PrevPoint as it was.
    if (shift.ctrl && shift.alt) return;
    GestureState& g = Gesture();
    g.SavedPenMode = surface_.GetPen().mode;
    bool keepsPrevPoint = false;
    if (g.Drawing) {
        if (const ToolSteps* tool = Tools().Find(Shape)) {
            ToolEvent event = MakeEvent(MouseButton::Left, shift, x, y);
            if (tool->move) {
                const PressureApplied pressed(*this, tool->pressure);
                tool->move(event);
            } else if (tool->band) {
                MoveBand(event, tool->band);
            }
            // The straight-line tool keeps the coordinate across its direction.
            keepsPrevPoint = Shape == "sline";
        }
    }
    surface_.SetPenMode(g.SavedPenMode);
    if (!keepsPrevPoint) g.PrevPoint = {x, y};
}

void TkryDrawImage::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    // The window system's click: a left press and release inside the canvas,
    // seen by the owner before the release step draws anything.
    if (button == MouseButton::Left && leftPressedInside_ && Inside(x, y)) host_->Clicked();
    leftPressedInside_ = false;
    // A right release draws nothing; its work was done at the right press.
    if ((shift.ctrl && shift.alt) || button == MouseButton::Right) return;
    GestureState& g = Gesture();
    g.SavedPenMode = surface_.GetPen().mode;
    ToolEvent event = MakeEvent(button, shift, x, y);
    RunReleaseSteps(event);
    surface_.SetPenMode(g.SavedPenMode);
    // The multi-click figures stay in Drawing after a release, so moves keep reaching the tool
    // between clicks.
    if (Shape != "polygon" && Shape != "polyline" && Shape != "polybezier") g.Drawing = false;
}

void TkryDrawImage::RunReleaseSteps(ToolEvent& event) {
    const ToolTable& tools = Tools();
    // A release step may change Shape. The new tool's release runs only if its rank is higher than
    // the last one's, so the chain always ends; a negative rank runs nothing.
    int rank = tools.ReleaseRank(Shape);
    while (rank >= 0) {
        tools.Find(Shape)->release(event);
        const int next = tools.ReleaseRank(Shape);
        if (next <= rank) break;
        rank = next;
    }
}

void TkryDrawImage::CaptureWholePicture() {
    GestureState& g = Gesture();
    // SelectionRect is inclusive, hence Width() - 1; SelectionBounds adds the one back.
    g.SelectionRect = {0, 0, Width() - 1, Height() - 1};
    g.WorkCopyMode = CopyMode::SrcCopy;
    ClearWorkBitmap(kWhite);
    CaptureSelection();
}

Rect SelectionBounds(const Rect& selection) {
    // Example: {10, 20, 5, 8} normalizes to {5, 8, 10, 20} and becomes {5, 8, 11, 21}, an area of
    // 6 x 13 pixels.
    const Rect r = Normalized(selection);
    return {r.left, r.top, r.right + 1, r.bottom + 1};
}

void TkryDrawImage::ClearWorkBitmap(Colour color) {
    const Rect bounds = SelectionBounds(Gesture().SelectionRect);
    WorkBitmap.SetSize(bounds.Width(), bounds.Height());
    Surface work(WorkBitmap);
    work.SetBrushColor(color);
    work.FillRect(WorkBitmap.Bounds());
}

void TkryDrawImage::CaptureSelection() {
    const Rect source = SelectionBounds(Gesture().SelectionRect);
    WorkBitmap.SetSize(source.Width(), source.Height());
    Surface work(WorkBitmap);
    work.SetCopyMode(Gesture().WorkCopyMode);
    work.CopyRect(WorkBitmap.Bounds(), picture_, source);
    WorkBitmap.SetPixelFormat24();
}

void TkryDrawImage::CaptureZoomCopy() {
    ZoomCopy.SetSize(Width(), Height());
    ZoomCopy.SetPixelFormat24();
    Surface(ZoomCopy).Draw(0, 0, picture_);
}

void TkryDrawImage::FireColorPicked(Colour color) {
    if (onColorPicked) onColorPicked(*this, color);
}

Colour MixColors(Colour a, Colour b) {
    // Integer halving rounds down: pure red mixed with pure blue gives (127, 0, 127).
    return RGB((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2, (BlueOf(a) + BlueOf(b)) / 2);
}

namespace {

struct Polar {
    double r;
    double theta;
};

template <typename P>
Polar PolarAbout(P centre, P p) {
    double dx = double(p.x - centre.x);
    const double dy = double(p.y - centre.y);
    const double r = std::sqrt(dx * dx + dy * dy);
    // dx is nudged off 0 only for the angle; r has already been taken from the true offset.
    if (dx == 0) dx = 0.001;
    return {r, std::atan2(dy, dx)};
}

// The unused point picks the rounding: int for Point, 64-bit for WidePoint.
int RoundCoordinate(Point, double v) { return RoundHalfEven(v); }
int64_t RoundCoordinate(WidePoint, double v) { return RoundHalfEven64(v); }

template <typename P>
P RotateAbout(P centre, P p, double angle) {
    // Example: centre (0, 0), p (10, 0) and angle pi / 2 give r 10, theta 0 and, after rounding,
    // (0, 10), which is below the centre on screen.
    const Polar q = PolarAbout(centre, p);
    return {RoundCoordinate(p, double(centre.x) + q.r * std::cos(q.theta + angle)),
            RoundCoordinate(p, double(centre.y) + q.r * std::sin(q.theta + angle))};
}

template <typename P>
P AlongRay(P centre, P p, double fraction) {
    // Example: fraction 0.5 from (0, 0) towards (10, 4) gives (5, 2).
    const Polar q = PolarAbout(centre, p);
    return {RoundCoordinate(p, double(centre.x) + fraction * q.r * std::cos(q.theta)),
            RoundCoordinate(p, double(centre.y) + fraction * q.r * std::sin(q.theta))};
}

}  // namespace

Point RotatePoint(Point centre, Point p, double angle) { return RotateAbout(centre, p, angle); }
Point PointAlong(Point centre, Point p, double fraction) { return AlongRay(centre, p, fraction); }
WidePoint RotateWidePoint(WidePoint centre, WidePoint p, double angle) { return RotateAbout(centre, p, angle); }
WidePoint WidePointAlong(WidePoint centre, WidePoint p, double fraction) { return AlongRay(centre, p, fraction); }

}  // namespace dotsmith
