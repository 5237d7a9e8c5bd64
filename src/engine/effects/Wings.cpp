// The Wings family: every pixel jumps by an amount built from where it
// stands within a period, into a copy of the source.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Error.h"
#include "effects/PaintFX.h"
#include "effects/Unaliased.h"

namespace dotsmith {

namespace {

// Each routine's jump is a row part plus a column part, taken as X along the
// row and Y down the column with a sign each. The parts of u (from the row)
// and v (from the column) are the table's formulas with their products kept
// in the same order, so the sums are the very numbers the formulas give.
struct WingsShape {
    double (*rowPart)(double u, double f);
    double (*columnPart)(double v, double f);
    int signX;
    int signY;
    bool backwards;  // rows bottom to top and columns right to left
};

double FCosU(double u, double f) { return f * std::cos(u); }
double FSinU(double u, double f) { return f * std::sin(u); }
double FSinUCos15U(double u, double f) { return f * std::sin(u) * std::cos(1.5 * u); }
double MinusFSinV(double v, double f) { return -(f * std::sin(v)); }
double FSinV(double v, double f) { return f * std::sin(v); }
double MinusFCosV(double v, double f) { return -(f * std::cos(v)); }
double MinusTanVOverF(double v, double f) { return -(std::tan(v) / f); }
double MinusTanVOverFSquared(double v, double f) { return -(std::tan(v) / (f * f)); }
double MinusFSin2VCosV(double v, double f) { return -(f * std::sin(2 * v) * std::cos(v)); }

constexpr WingsShape kDeep{FCosU, MinusFSinV, 1, 1, false};
// Down: X = -F sin v - F cos u and Y = F cos u + F sin v, one sum with two signs.
constexpr WingsShape kDown{FCosU, FSinV, -1, 1, false};
constexpr WingsShape kUp{FCosU, FSinV, 1, -1, false};
constexpr WingsShape kFold{FSinU, MinusFCosV, 1, 1, false};
constexpr WingsShape kTouche{FCosU, MinusFSinV, 1, 1, true};
constexpr WingsShape kFlyer{FCosU, MinusTanVOverF, 1, 1, false};
constexpr WingsShape kFlipover{FSinU, MinusTanVOverFSquared, 1, 1, false};
constexpr WingsShape kWavy{FSinUCos15U, MinusFSin2VCosV, 1, 1, false};

// part(i mod period / factor) for i in 0..count-1.
std::vector<double> PeriodParts(int count, int period, double factor, double (*part)(double, double)) {
    std::vector<double> parts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) parts[size_t(i)] = part((i % period) / factor, factor);
    return parts;
}

// round(|position + jump|) when that lies before limit, else -1. Checked in
// floating point first, since a tangent can send a pixel anywhere.
int Landing(int position, double jump, int limit) {
    const double landing = std::nearbyint(std::fabs(position + jump));
    return landing < limit ? int(landing) : -1;
}

void RunWings(const Bitmap& source, Bitmap& destination, double factor, int period, const WingsShape& shape) {
    if (factor == 0) throw Error("Wings needs a factor other than 0.");
    if (period == 0) throw Error("Wings needs a period other than 0.");
    UnaliasedSources held;
    const Bitmap& from = held.Of(source, destination);
    destination.Assign(from);
    const int w = from.Width();
    const int h = from.Height();
    const std::vector<double> rowParts = PeriodParts(h, period, factor, shape.rowPart);
    const std::vector<double> columnParts = PeriodParts(w, period, factor, shape.columnPart);
    // Where two pixels land on one place the later one wins, so the order of
    // the visit is part of the result.
    for (int step = 0; step < h; ++step) {
        const int row = shape.backwards ? h - 1 - step : step;
        const uint8_t* in = from.ScanLine(row);
        for (int column = 0; column < w; ++column) {
            const int col = shape.backwards ? w - 1 - column : column;
            const double jump = rowParts[size_t(row)] + columnParts[size_t(col)];
            const int x = Landing(col, shape.signX * jump, w);
            const int y = Landing(row, shape.signY * jump, h);
            if (x >= 0 && y >= 0) std::memcpy(destination.RawScanLine(y) + size_t(x) * 3, in + size_t(col) * 3, 3);
        }
    }
}

}  // namespace

void TkryPaintFX::WingsDeep(const Bitmap& source, Bitmap& destination, double factor, int period) const {
    RunWings(source, destination, factor, period, kDeep);
}
void TkryPaintFX::WingsDown(const Bitmap& source, Bitmap& destination, double factor, int period) const {
    RunWings(source, destination, factor, period, kDown);
}
void TkryPaintFX::WingsUp(const Bitmap& source, Bitmap& destination, double factor, int period) const {
    RunWings(source, destination, factor, period, kUp);
}
void TkryPaintFX::WingsFold(const Bitmap& source, Bitmap& destination, double factor, int period) const {
    RunWings(source, destination, factor, period, kFold);
}
void TkryPaintFX::WingsTouche(const Bitmap& source, Bitmap& destination, double factor, int period) const {
    RunWings(source, destination, factor, period, kTouche);
}
void TkryPaintFX::WingsFlyer(const Bitmap& source, Bitmap& destination, double factor, int period) const {
    RunWings(source, destination, factor, period, kFlyer);
}
void TkryPaintFX::WingsFlipover(const Bitmap& source, Bitmap& destination, double factor, int period) const {
    RunWings(source, destination, factor, period, kFlipover);
}
void TkryPaintFX::WingsWavy(const Bitmap& source, Bitmap& destination, double factor, int period) const {
    RunWings(source, destination, factor, period, kWavy);
}

}  // namespace dotsmith
