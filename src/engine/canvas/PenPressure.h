#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "core/Geometry.h"

namespace dotsmith {

class TkryDrawImage;
struct GestureState;

// What a tablet pen's pressure changes in the tools that take it (the
// freehand pen, the pixel brushes and the airbrush): nothing, the width (the
// pen's, the airbrush's size), or the density (the airbrush's intensity).
enum class PressureUse { Off, Width, Density };
// How pressure maps to the share of the width or density: soft reaches it
// early (the square root), linear as pressed, firm late (the square).
enum class PressureCurve { Soft, Linear, Firm };

template <typename T>
struct PressureChoice {
    T value;
    std::string_view name;     // as scripts write it
    std::string_view caption;  // as the window shows it
};
const std::array<PressureChoice<PressureUse>, 3>& PressureUses();
const std::array<PressureChoice<PressureCurve>, 3>& PressureCurves();

// The share, 0..1, that pressure 0..1 gives under the curve.
double CurvedPressure(PressureCurve curve, double pressure);
// A width or strength of full at full pressure, at this share, held to low..high.
int PressuredAmount(int full, double share, int low, int high);

// For as long as it lives: the pen and the airbrush of canvas as the
// pressure of the pointer event makes them, when the tool takes pressure and
// the event has one; back as they were afterwards.
class PressureApplied {
public:
    PressureApplied(TkryDrawImage& canvas, bool toolTakesPressure);
    ~PressureApplied();
    PressureApplied(const PressureApplied&) = delete;
    PressureApplied& operator=(const PressureApplied&) = delete;

private:
    TkryDrawImage& canvas_;
    std::optional<int> penWidth_;
    std::optional<int> airBrushSize_;
    std::optional<int> airBrushIntensity_;
};

// The freehand pen's point for a move to `to` with stroke smoothing 1..100:
// it follows the pointer only part of the way, so that jitter evens out.
// The gesture keeps where the smoothed stroke has got to.
Point SmoothedPoint(GestureState& gesture, Point to, int smoothing);

}  // namespace dotsmith
