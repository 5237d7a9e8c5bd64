// Lens brushes: a distortion or tone effect shown in a disc whose centre
// stays at the press point while the drag sets its size and strength
// ("twistbrush", "fisheyefixbrush", the squeeze and tone brushes ...), and
// "fisheyebrush", whose lens travels with the pointer. Every move renders
// the disc afresh from the press-time picture in WorkBitmap.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "canvas/tools/BrushDiscs.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr float kTravellingFisheyeAmount = 0.9f;
constexpr double kFisheyeLowest = 0.55;
constexpr double kFisheyeHighest = 0.99;
constexpr double kTwistTurnsPerHalfCircle = 25;
constexpr double kRingsPerHalfCircle = 10;
constexpr double kTonePerHalfCircle = 100;

// What a lens's disc shows, made from the press-time square under it.
using SquareEffect = std::function<Bitmap(const TkryPaintFX&, Bitmap& square, const Drag&)>;
using Distortion = std::function<void(const TkryPaintFX&, const Bitmap& source, Bitmap& destination, const Drag&)>;

// The destination starts white: what the distortion leaves unwritten is left
// out of the disc, so the press-time picture shows there.
SquareEffect DistortionLens(Distortion distort) {
    return [distort](const TkryPaintFX& fx, Bitmap& square, const Drag& drag) {
        Bitmap destination(square.Width(), square.Height());
        distort(fx, square, destination, drag);
        return destination;
    };
}

// `ToneLens`: the tone routine works on the square in place.
SquareEffect ToneLens(void (TkryPaintFX::*tone)(Bitmap&, int) const) {
    return [tone](const TkryPaintFX& fx, Bitmap& square, const Drag& drag) {
        (fx.*tone)(square, RoundHalfEven(drag.Angle() * kTonePerHalfCircle / std::numbers::pi));
        return square;
    };
}

// `LensBrush`: the last move's square goes back to the press-time picture,
// then this move's disc is drawn over it. Nothing else of the painting can
// have changed since the press.
void LensBrush(TkryDrawImage& canvas, const LensAt& now, const LensAt& last, const SquareEffect& effect,
               const Drag& drag) {
    EnsurePressCopy(canvas);
    const Bitmap& pressTime = canvas.WorkBitmap;
    RestoreArea(pressTime, canvas.Picture(), LensSquare(last, pressTime));
    const Rect square = LensSquare(now, pressTime);
    Bitmap source = CopyArea(pressTime, square);
    Bitmap shown = effect(canvas.PaintFX, source, drag);
    CompositeDisc(shown, canvas.Picture(), square.left, square.top);
}

ToolStep FixedLensMove(SquareEffect effect) {
    return [effect](ToolEvent& e) {
        const FixedLens lens = PlaceFixedLens(e);
        LensBrush(e.canvas, lens.now, lens.last, effect, lens.drag);
    };
}

ToolSteps FixedLensTool(SquareEffect effect) { return {.press = CapturePressPicture, .move = FixedLensMove(effect)}; }

// "fisheyebrush": the lens sits on the pointer, Alt or not.
void TravellingFisheyeMove(ToolEvent& e) {
    const int radius = TravellingRadius(e.Canvas().GetPen().width);
    const SquareEffect fisheye = DistortionLens([](const TkryPaintFX& fx, const Bitmap& s, Bitmap& d, const Drag&) {
        fx.Fisheye(s, d, kTravellingFisheyeAmount);
    });
    LensBrush(e.canvas, {e.At(), radius}, {e.gesture.PrevPoint, radius}, fisheye, {});
}

float FisheyeAmount(const Drag& drag) {
    return float(std::clamp(drag.Angle() / (2 * std::numbers::pi) + 0.5, kFisheyeLowest, kFisheyeHighest));
}

int TwistAmount(const Drag& drag) {
    return RoundHalfEven(std::abs(drag.Angle() * kTwistTurnsPerHalfCircle / std::numbers::pi) + 1);
}

double RippleRings(const Drag& drag) { return drag.Angle() * kRingsPerHalfCircle / std::numbers::pi + 1; }

int SqueezeAmount(const Drag& drag) { return RoundHalfEven(drag.Degrees()); }

// Every source pixel moves along its ray from the centre by a sine of its
// distance, which lays `rings` rings over the square; targets outside the
// square are dropped and what no pixel reaches keeps its colour.
void Ripple(const Bitmap& source, Bitmap& destination, double rings) {
    rings = std::max(rings, 1.0);
    const int m = source.Width() / 2;
    if (m == 0) return;
    const double amplitude = m / rings;
    for (int j = 0; j < source.Height(); ++j) {
        const uint8_t* row = source.ScanLine(j);
        for (int i = 0; i < source.Width(); ++i) {
            const int dx = i - m;
            const int dy = m - j;
            const double d = std::sqrt(double(dx * dx + dy * dy));
            const double moved = d + amplitude * std::sin(2 * std::numbers::pi * rings * d / m);
            if (!(moved > 0 && moved < m)) continue;
            const double a = std::atan2(double(dy), double(dx));
            const int tx = m + RoundHalfEven(moved * std::cos(a));
            const int ty = m - RoundHalfEven(moved * std::sin(a));
            if (!destination.Contains(tx, ty)) continue;
            std::memcpy(destination.RawScanLine(ty) + size_t(tx) * 3, row + size_t(i) * 3, 3);
        }
    }
}

void FisheyeSquare(const TkryPaintFX& fx, const Bitmap& source, Bitmap& destination, const Drag& drag) {
    fx.Fisheye(source, destination, FisheyeAmount(drag));
}

void TwistSquare(const TkryPaintFX& fx, const Bitmap& source, Bitmap& destination, const Drag& drag) {
    fx.Twist(source, destination, TwistAmount(drag));
}

void RotateSquare(const TkryPaintFX& fx, const Bitmap& source, Bitmap& destination, const Drag& drag) {
    const int centre = source.Width() / 2;
    fx.Rotate(source, destination, centre, centre, drag.Degrees());
}

void RippleSquare(const TkryPaintFX&, const Bitmap& source, Bitmap& destination, const Drag& drag) {
    Ripple(source, destination, RippleRings(drag));
}

Distortion SqueezeSquare(SqueezeKind kind) {
    return [kind](const TkryPaintFX& fx, const Bitmap& source, Bitmap& destination, const Drag& drag) {
        fx.Squeeze(source, destination, kind, SqueezeAmount(drag));
    };
}

Distortion SplitSquare(SqueezeKind kind) {
    return [kind](const TkryPaintFX& fx, const Bitmap& source, Bitmap& destination, const Drag& drag) {
        fx.Split(source, destination, kind, SqueezeAmount(drag));
    };
}

struct SqueezeBrush {
    const char* name;
    SqueezeKind kind;
};

constexpr SqueezeBrush kSqueezeBrushes[] = {
    {"mbHor", SqueezeKind::Horizontal}, {"mbTop", SqueezeKind::Top},
    {"mbBottom", SqueezeKind::Bottom},  {"mbDiamond", SqueezeKind::Diamond},
    {"mbWaste", SqueezeKind::Waste},    {"mbRound", SqueezeKind::Round},
    {"mbRound2", SqueezeKind::DoubleRound},
};

constexpr SqueezeBrush kSplitBrushes[] = {
    {"mbSplitRound", SqueezeKind::SplitRound},
    {"mbSplitWaste", SqueezeKind::SplitWaste},
};

}  // namespace

void RegisterLensBrushes(ToolTable& tools) {
    tools.Add("fisheyebrush", {.press = CapturePressPicture, .move = TravellingFisheyeMove});
    tools.Add("fisheyefixbrush", FixedLensTool(DistortionLens(FisheyeSquare)));
    tools.Add("twistbrush", FixedLensTool(DistortionLens(TwistSquare)));
    tools.Add("rotatebrush", FixedLensTool(DistortionLens(RotateSquare)));
    tools.Add("rimplebrush", FixedLensTool(DistortionLens(RippleSquare)));
    for (const SqueezeBrush& brush : kSqueezeBrushes) {
        tools.Add(brush.name, FixedLensTool(DistortionLens(SqueezeSquare(brush.kind))));
    }
    for (const SqueezeBrush& brush : kSplitBrushes) {
        tools.Add(brush.name, FixedLensTool(DistortionLens(SplitSquare(brush.kind))));
    }
    tools.Add("brightnessbrush", FixedLensTool(ToneLens(&TkryPaintFX::Brightness)));
    tools.Add("contrastbrush", FixedLensTool(ToneLens(&TkryPaintFX::Contrast)));
    tools.Add("saturationbrush", FixedLensTool(ToneLens(&TkryPaintFX::Saturation)));
}

}  // namespace dotsmith
