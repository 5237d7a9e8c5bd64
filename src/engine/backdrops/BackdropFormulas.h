#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "backdrops/Remainder.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// The colour channels as the backdrop window labels them. The red channel's
// formula fills each pixel's first byte, which holds blue: see QuickBack.
enum BackdropChannel { kRedChannel, kGreenChannel, kBlueChannel };

inline constexpr int kBackdropFormulaCount = 41;

// One set for the whole program, shared by the backdrop window and the presets.
struct BackdropParameters {
    std::array<int, 3> formulas{};   // indices into kBackdropFormulas, by BackdropChannel
    std::array<uint8_t, 3> offsets{};  // R, G, B
    uint8_t factor = 255;            // F

    bool operator==(const BackdropParameters&) const = default;
};

// Formula values are 32-bit two's-complement words: sums and products wrap,
// "and", "or" and "xor" work on the bits, and only a remainder reads the sign.
using FormulaWord = uint32_t;

// The remainders by each column, for "InModOut": its divisor changes with
// every pixel. It needs them for the columns left of the diagonal, x <= y, so
// a picture needs min(width, height) of them.
std::vector<Remainder> ColumnRemainders(int count);

// What the formulas of one row share: the row, the parameters, and the
// remainders whose divisors stay fixed along the row.
//
// The values whose remainders these take are never negative: a picture's
// columns and rows, their sums and their products stay below 2^31
// (Bitmap::kMaxPixels). "Sub", whose value can be, takes the remainder of its
// magnitude.
class RowTerms {
public:
    // byColumn reaches at least to column min(y, last column).
    RowTerms(const BackdropParameters& parameters, int y, std::span<const Remainder> byColumn);

    FormulaWord y;
    FormulaWord factor;
    FormulaWord red, green, blue;  // the offsets R, G, B, which some formulas multiply by
    FormulaWord yModFactor;

    FormulaWord ModFactor(FormulaWord value) const { return byFactor_.Of(value); }
    // x mod (y + 2), for "OutModIn2".
    FormulaWord ModYPlus2(FormulaWord x) const { return byYPlus2_.Of(x); }
    // value mod ((y mod F) + 1), for "Mod3".
    FormulaWord ModYModFactorPlus1(FormulaWord value) const { return byYModFactorPlus1_.Of(value); }
    // x mod (F if y < F, else y), for "OutModIn".
    FormulaWord ModFactorOrY(FormulaWord x) const { return byFactorOrY_.Of(x); }
    // y mod x for a column x <= y, for "InModOut".
    FormulaWord YModColumn(FormulaWord x) const { return byColumn_[x].Of(y); }

private:
    Remainder byFactor_;
    Remainder byYPlus2_;
    Remainder byYModFactorPlus1_;
    Remainder byFactorOrY_;
    std::span<const Remainder> byColumn_;
};

using BackdropFormulaValue = FormulaWord (*)(const RowTerms& row, FormulaWord x);

struct BackdropFormula {
    std::string_view name;  // as the backdrop window lists it
    BackdropFormulaValue value;
    bool dividesByFactor;   // fails when F is 0
};

// The 41 formulas in the order of the backdrop window's list: the window, the
// command line and the tests all read this table.
extern const std::array<BackdropFormula, kBackdropFormulaCount> kBackdropFormulas;

// The value of one formula at one pixel, as QuickBack computes it.
FormulaWord BackdropFormulaAt(int formula, const BackdropParameters& parameters, int x, int y);

// The index of the formula with this exact name, or -1.
int FindBackdropFormula(std::string_view name);

// Throws Error when the parameters cannot make a backdrop: a formula index
// outside 0..40, or a factor of 0 that a chosen formula would divide by.
void CheckBackdropParameters(const BackdropParameters& parameters);

// Overwrites every pixel of work with the backdrop of its size. A pixel's
// first byte (blue) is the red formula's low 8 bits plus R, its second
// (green) the green formula's plus G, its third (red) the blue formula's
// plus B, each modulo 256. Throws as CheckBackdropParameters does.
void QuickBack(const BackdropParameters& parameters, Bitmap& work);

}  // namespace dotsmith
