/*
 * Maps pen pressure onto tool settings and smooths freehand points. CurvedPressure shapes the raw
 * pressure into a share, and PressuredAmount scales a setting by it. PressureApplied applies that
 * share to the canvas pen width or airbrush for its lifetime and restores the old values when
 * destroyed. SmoothedPoint moves a fractional point held in GestureState part of the way toward
 * each new point.
 */
#include "canvas/PenPressure.h"

#include <algorithm>
#include <cmath>

#include "canvas/DrawImage.h"
#include "core/Numbers.h"

namespace dotsmith {

const std::array<PressureChoice<PressureUse>, 3>& PressureUses() {
    static const std::array<PressureChoice<PressureUse>, 3> uses{{
        {PressureUse::Off, "off", "Off"},
        {PressureUse::Width, "width", "Width"},
        {PressureUse::Density, "density", "Density"},
    }};
    return uses;
}

const std::array<PressureChoice<PressureCurve>, 3>& PressureCurves() {
    static const std::array<PressureChoice<PressureCurve>, 3> curves{{
        {PressureCurve::Soft, "soft", "Soft"},
        {PressureCurve::Linear, "linear", "Linear"},
        {PressureCurve::Firm, "firm", "Firm"},
    }};
    return curves;
}

double CurvedPressure(PressureCurve curve, double pressure) {
    // Pressure is clamped to 0..1 first. At 0.25, Soft gives 0.5, Linear gives 0.25 and Firm gives
    // 0.0625.
    const double p = std::clamp(pressure, 0.0, 1.0);
    switch (curve) {
        case PressureCurve::Soft: return std::sqrt(p);
        case PressureCurve::Linear: return p;
        case PressureCurve::Firm: return p * p;
    }
    return p;
}

int PressuredAmount(int full, double share, int low, int high) {
    // For example, full 10 at share 0.45 rounds 4.5 to 4, which is then held to low..high.
    return std::clamp(RoundHalfEven(full * share), low, high);
}

PressureApplied::PressureApplied(TkryDrawImage& canvas, bool toolTakesPressure) : canvas_(canvas) {
    // Returning here leaves every saved value empty, so the destructor changes nothing.
    if (!toolTakesPressure || !canvas.Pressure || canvas.PenPressureUse == PressureUse::Off) return;
    const double share = CurvedPressure(canvas.PenPressureCurve, *canvas.Pressure);
    TAirBrush& airBrush = canvas.AirBrush;
    if (canvas.PenPressureUse == PressureUse::Width) {
        Surface& s = canvas.Canvas();
        penWidth_ = s.GetPen().width;
        // Pressure can only thin the pen: its own width is the ceiling and 1 is the floor.
        s.SetPenWidth(PressuredAmount(*penWidth_, share, 1, *penWidth_));
        airBrushSize_ = airBrush.Size();
        airBrush.SetSize(PressuredAmount(*airBrushSize_, share, TAirBrush::kMinSize, TAirBrush::kMaxSize));
    } else {
        airBrushIntensity_ = airBrush.Intensity();
        airBrush.SetIntensity(
            PressuredAmount(*airBrushIntensity_, share, TAirBrush::kMinIntensity, TAirBrush::kMaxIntensity));
    }
}

PressureApplied::~PressureApplied() {
    // Only the settings the constructor changed were saved, so only those are put back.
    if (penWidth_) canvas_.Canvas().SetPenWidth(*penWidth_);
    if (airBrushSize_) canvas_.AirBrush.SetSize(*airBrushSize_);
    if (airBrushIntensity_) canvas_.AirBrush.SetIntensity(*airBrushIntensity_);
}

Point SmoothedPoint(GestureState& gesture, Point to, int smoothing) {
    // At 100 a move takes a tenth of the way; never none of it.
    const double follow = 1.0 - 0.9 * std::clamp(smoothing, 0, 100) / 100.0;
    // The fractional position persists in gesture between calls, so each call moves on from where
    // the last one stopped.
    gesture.SmoothX += (to.x - gesture.SmoothX) * follow;
    gesture.SmoothY += (to.y - gesture.SmoothY) * follow;
    return {RoundHalfEven(gesture.SmoothX), RoundHalfEven(gesture.SmoothY)};
}

}  // namespace dotsmith
