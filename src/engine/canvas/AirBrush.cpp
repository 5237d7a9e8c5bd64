/*
 * Builds and sprays the airbrush stamp. Each setter that changes the stamp's look redraws pattern_
 * through BuildPattern, and Spray blends that pattern over the area under the pointer at Intensity
 * percent, leaving the pattern's white pixels untouched. SprayDue limits how often sprays happen,
 * using a MillisecondClock that reads the steady clock until held; once held, it stands at 0 and
 * moves only by Advance.
 */
#include "canvas/AirBrush.h"

#include <chrono>

#include "canvas/tools/BrushDiscs.h"
#include "core/Numbers.h"

namespace dotsmith {

const std::array<AirBrushShapeName, 7>& AirBrushShapes() {
    static const std::array<AirBrushShapeName, 7> shapes{{
        {TAirBrushShape::absRound, "absRound", "Round"},
        {TAirBrushShape::absSquare, "absSquare", "Square"},
        {TAirBrushShape::absLeftSlash, "absLeftSlash", "Left slash"},
        {TAirBrushShape::absRightSlash, "absRightSlash", "Right slash"},
        {TAirBrushShape::absHorizontal, "absHorizontal", "Horizontal"},
        {TAirBrushShape::absVertical, "absVertical", "Vertical"},
        {TAirBrushShape::absSpray, "absSpray", "Spray"},
    }};
    return shapes;
}

int64_t MillisecondClock::Now() const {
    if (held_) return *held_;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool MillisecondClock::Hold() {
    if (held_) return false;
    held_ = 0;
    return true;
}

void MillisecondClock::Advance(int64_t ms) {
    // Holding first means advancing a clock that is not yet held starts from 0, not from the
    // system time.
    Hold();
    *held_ += ms;
}

// clock_ is declared before lastSpray_, so it is ready when read here; the first spray is due one
// interval after construction.
TAirBrush::TAirBrush() : lastSpray_(clock_.Now()) { BuildPattern(); }

void TAirBrush::SetSize(int size) {
    if (size == size_ || size < kMinSize || size > kMaxSize) return;
    size_ = size;
    BuildPattern();
}

void TAirBrush::SetColor(Colour color) {
    color_ = color;
    BuildPattern();
}

void TAirBrush::SetIntensity(int intensity) {
    // Intensity is read only at spray time, so the pattern is not rebuilt.
    if (intensity == intensity_ || intensity < kMinIntensity || intensity > kMaxIntensity) return;
    intensity_ = intensity;
}

void TAirBrush::SetShape(TAirBrushShape shape) {
    shape_ = shape;
    BuildPattern();
}

void TAirBrush::HoldClock() {
    // Only the first hold resets lastSpray_, to the held clock's 0; holding again keeps the count
    // running.
    if (clock_.Hold()) lastSpray_ = clock_.Now();
}

bool TAirBrush::SprayDue() {
    const int64_t now = clock_.Now();
    // The test is strictly more than the interval: with 100 and a last spray at 0, now at 100 is
    // not due, while 101 is.
    if (now - lastSpray_ <= interval_) return false;
    lastSpray_ = now;
    return true;
}

namespace {

// A disc of single dots three pixels apart.
void SetSprayDots(Bitmap& pattern, Colour color) {
    // Dots fall on every third column and row from 0, strictly inside radius h of (h, h); a
    // 40-pixel pattern has h = 20.
    const int h = pattern.Width() / 2;
    for (int py = 0; py < pattern.Height(); py += 3)
        for (int px = 0; px < pattern.Width(); px += 3)
            if ((px - h) * (px - h) + (py - h) * (py - h) < h * h) pattern.SetPixel(px, py, color);
}

}  // namespace

void TAirBrush::BuildPattern() {
    // A 40-pixel stamp gets q = 10, so the slashes are bands 10 pixels wide and the bars leave
    // about a quarter blank on each side.
    const int s = size_, q = s / 4;
    pattern_.SetSize(0, 0);
    pattern_.SetSize(s, s);
    Surface surface(pattern_);
    // A clear pen draws no outline, so each shape is the brush fill alone.
    surface.SetPenStyle(PenStyle::Clear);
    surface.SetBrushColor(color_);
    switch (shape_) {
        case TAirBrushShape::absRound: surface.Ellipse(0, 0, s, s); break;
        case TAirBrushShape::absSquare: surface.Rectangle(0, 0, s, s); break;
        case TAirBrushShape::absLeftSlash: {
            const Point band[] = {{0, 0}, {q, 0}, {s - 1, s - 1}, {s - 1 - q, s - 1}};
            surface.Polygon(band);
            break;
        }
        case TAirBrushShape::absRightSlash: {
            const Point band[] = {{0, s - 1}, {q, s - 1}, {s - 1, 0}, {s - 1 - q, 0}};
            surface.Polygon(band);
            break;
        }
        case TAirBrushShape::absHorizontal: surface.Rectangle(0, q, s - 1, s - 1 - q); break;
        case TAirBrushShape::absVertical: surface.Rectangle(q, 0, s - 1 - q, s - 1); break;
        case TAirBrushShape::absSpray: SetSprayDots(pattern_, ColorToRGB(color_)); break;
    }
    pattern_.SetTransparentColor(kWhite);
    pattern_.SetTransparent(true);
}

void TAirBrush::Spray(Surface& surface, int x, int y) const {
    // Centred by integer halving: size 40 at x = 100 covers columns 80 to 119.
    const int left = x - size_ / 2, top = y - size_ / 2;
    const Bitmap background = CopyArea(surface.Target(), {left, top, left + size_, top + size_});
    Bitmap output;
    // Intensity 10 gives opacity 0.1, so a channel of 200 under a stamp of 0 becomes round(0.9 *
    // 200) = 180.
    BlendPattern(background, pattern_, intensity_ / 100.0, output);
    output.SetTransparentColor(kWhite);
    output.SetTransparent(true);
    surface.Draw(left, top, output);
}

void BlendPattern(const Bitmap& background, const Bitmap& pattern, double opacity, Bitmap& output) {
    output.SetSize(background.Width(), background.Height());
    for (int y = 0; y < background.Height(); ++y) {
        const uint8_t* under = background.ScanLine(y);
        const uint8_t* stamp = pattern.ScanLine(y);
        uint8_t* out = output.RawScanLine(y);
        // Three bytes a pixel; pattern must be at least background's size, since its rows are read
        // at the same offsets.
        for (int i = 0; i < background.Width() * 3; i += 3) {
            if (LoadPixel(stamp + i) == kWhite) {
                StorePixel(out + i, kWhite);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                out[i + c] = uint8_t(RoundHalfEven((1 - opacity) * under[i + c] + opacity * stamp[i + c]));
            }
        }
    }
    output.MarkDirty(output.Bounds());
}

}  // namespace dotsmith
