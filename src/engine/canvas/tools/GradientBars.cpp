// Figures shaded from the brush colour outside to the pen colour inside,
// drawn as ever narrower strokes one over the other: "decobar" (a thick line)
// and "decooval" (a ring).
#include <algorithm>
#include <array>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "core/Numbers.h"

namespace dotsmith {

namespace {

constexpr int kMinShadedWidth = 30;  // thinner pens are widened to this
constexpr int kWidthPerStroke = 3;
constexpr int kNarrowing = 2;  // each stroke is this much narrower than the last

// The colours of the strokes, one step a stroke from the outer colour toward
// the inner one. The step is set by the pen width as it was, even when the
// strokes start wider: then the values run past the inner colour and wrap
// around in their low 8 bits, which gives bands of colour. A pen of width 0
// draws as one of width 1, and its ramp is that pen's too.
class ColourRamp {
public:
    ColourRamp(Colour outer, Colour inner, int penWidth) {
        const std::array<int, 3> from{RedOf(outer), GreenOf(outer), BlueOf(outer)};
        const std::array<int, 3> to{RedOf(inner), GreenOf(inner), BlueOf(inner)};
        const double strokesOfPen = std::max(penWidth, 1) / double(kWidthPerStroke);
        for (size_t c = 0; c < 3; ++c) {
            value_[c] = from[c];
            step_[c] = (from[c] - to[c]) / strokesOfPen;
        }
    }
    Colour Next() {
        for (size_t c = 0; c < 3; ++c) value_[c] -= step_[c];
        return RGB(RoundHalfEven(value_[0]), RoundHalfEven(value_[1]), RoundHalfEven(value_[2]));
    }

private:
    std::array<double, 3> value_{};
    std::array<double, 3> step_{};
};

int FirstStrokeWidth(int penWidth) { return std::max(penWidth, kMinShadedWidth); }

// The widest line first, so the outside keeps the outer colour and the
// centre line the inner one. The band stays: the strokes cover it.
void ReleaseDecoBar(ToolEvent& e) {
    Surface& s = e.Canvas();
    const Pen saved = s.GetPen();
    ColourRamp ramp(e.gesture.PressBrushColor, saved.color, saved.width);
    const int strokes = FirstStrokeWidth(saved.width) / kWidthPerStroke;
    for (int i = 0, width = FirstStrokeWidth(saved.width); i < strokes; ++i, width -= kNarrowing) {
        s.SetPenWidth(width);
        s.SetPenColor(ramp.Next());
        LineBand(s, e.gesture.StartPoint, e.At());
    }
    s.SetPenWidth(saved.width);
    s.SetPenColor(saved.color);
}

// Rings in copy mode over a clear brush; the pen keeps the last ring's
// colour and the brush stays clear.
void ReleaseDecoOval(ToolEvent& e) {
    Surface& s = e.Canvas();
    EraseBand(e, EllipseBand, e.gesture.PrevPoint);
    s.SetPenMode(PenMode::Copy);
    const int penWidth = s.GetPen().width;
    s.SetBrushStyle(BrushStyle::Clear);
    ColourRamp ramp(e.gesture.PressBrushColor, e.gesture.PressPenColor, penWidth);
    const int strokes = FirstStrokeWidth(penWidth) / kWidthPerStroke;
    for (int i = 0, width = FirstStrokeWidth(penWidth); i < strokes; ++i) {
        width -= kNarrowing;
        s.SetPenWidth(width);
        s.SetPenColor(ramp.Next());
        EllipseBand(s, e.gesture.StartPoint, e.At());
    }
    s.SetPenWidth(penWidth);
}

}  // namespace

void RegisterGradientBarTools(ToolTable& tools) {
    tools.Add("decobar", {.release = ReleaseDecoBar, .band = LineBand});
    tools.Add("decooval", {.release = ReleaseDecoOval, .band = EllipseBand});
}

}  // namespace dotsmith
