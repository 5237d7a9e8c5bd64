#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Colour.h"
#include "surface/Bitmap.h"
#include "surface/Surface.h"

namespace dotsmith {

enum class TAirBrushShape { absRound, absSquare, absLeftSlash, absRightSlash, absHorizontal, absVertical, absSpray };

struct AirBrushShapeName {
    TAirBrushShape shape;
    std::string_view name;     // as scripts write it
    std::string_view caption;  // as the window shows it
};
// Every shape, in declaration order.
const std::array<AirBrushShapeName, 7>& AirBrushShapes();

// The millisecond clock the airbrush reads: the system's steady clock until
// it is held, after which it moves only when advanced, so that a script or a
// test decides which moves spray.
class MillisecondClock {
public:
    int64_t Now() const;
    // Stands the clock at 0; true the first time, false when already held.
    bool Hold();
    // Holds the clock if it is not, then moves it ms forward.
    void Advance(int64_t ms);

private:
    std::optional<int64_t> held_;
};

// Sprays a translucent stamp of one shape and colour, at most once an interval.
class TAirBrush {
public:
    static constexpr int kMinSize = 10;
    static constexpr int kMaxSize = 200;
    static constexpr int kMinIntensity = 1;
    static constexpr int kMaxIntensity = 100;

    // A round black stamp of 40 pixels at 10 %, every 100 ms at most.
    TAirBrush();

    int Size() const { return size_; }
    // Takes sizes in kMinSize..kMaxSize and ignores others.
    void SetSize(int size);
    Colour Color() const { return color_; }
    void SetColor(Colour color);
    int Intensity() const { return intensity_; }
    // Takes percentages in kMinIntensity..kMaxIntensity and ignores others.
    void SetIntensity(int intensity);
    TAirBrushShape Shape() const { return shape_; }
    void SetShape(TAirBrushShape shape);
    // Milliseconds between sprays; below 0 every call of SprayDue is due.
    int Interval() const { return interval_; }
    void SetInterval(int interval) { interval_ = interval; }

    // From now on the clock moves only by AdvanceClock; the interval counts
    // from the moment it is held.
    void HoldClock();
    void AdvanceClock(int64_t ms) {
        HoldClock();
        clock_.Advance(ms);
    }

    // True, and the interval starts again, once more than Interval
    // milliseconds have passed since the last spray.
    bool SprayDue();
    // One stamp centred on (x, y).
    void Spray(Surface& surface, int x, int y) const;
    void BuildPattern();
    // Size x Size: white where nothing is sprayed, the colour elsewhere.
    const Bitmap& Pattern() const { return pattern_; }

private:
    int size_ = 40;
    Colour color_ = kBlack;
    int intensity_ = 10;
    TAirBrushShape shape_ = TAirBrushShape::absRound;
    int interval_ = 100;
    MillisecondClock clock_;
    int64_t lastSpray_ = 0;
    Bitmap pattern_;
};

// output := white where pattern (of background's size) is white, elsewhere each
// channel round((1 - opacity) * background + opacity * pattern).
void BlendPattern(const Bitmap& background, const Bitmap& pattern, double opacity, Bitmap& output);

}  // namespace dotsmith
