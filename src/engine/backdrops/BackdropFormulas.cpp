#include "backdrops/BackdropFormulas.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Error.h"

namespace dotsmith {

// RowTerms' remainders rely on this.
static_assert(Bitmap::kMaxPixels < (int64_t(1) << 31), "a picture's x * y and x + y must stay positive in 32 bits");

namespace {

// With a factor of 0 only formulas that never divide by it may run
// (CheckBackdropParameters); the remainders they do not use divide by 1.
FormulaWord UsableDivisor(FormulaWord divisor) { return divisor == 0 ? 1 : divisor; }

}  // namespace

std::vector<Remainder> ColumnRemainders(int count) {
    std::vector<Remainder> remainders;
    remainders.reserve(size_t(std::max(count, 0)));
    for (int x = 0; x < count; ++x) remainders.emplace_back(UsableDivisor(FormulaWord(x)));
    return remainders;
}

RowTerms::RowTerms(const BackdropParameters& parameters, int row, std::span<const Remainder> byColumn)
    : y(FormulaWord(row)),
      factor(parameters.factor),
      red(parameters.offsets[kRedChannel]),
      green(parameters.offsets[kGreenChannel]),
      blue(parameters.offsets[kBlueChannel]),
      yModFactor(y % UsableDivisor(factor)),
      byFactor_(UsableDivisor(factor)),
      byYPlus2_(y + 2),
      byYModFactorPlus1_(yModFactor + 1),
      byFactorOrY_(UsableDivisor(y < factor ? factor : y)),
      byColumn_(byColumn) {}

namespace {

using Row = const RowTerms&;
using Word = FormulaWord;

// "InModOut": y mod D with D = F left of column F and D = x from there on,
// where y mod x is y itself right of the diagonal.
Word InModOut(Row r, Word x) {
    if (x < r.factor) return r.yModFactor;
    if (r.y < x) return r.y;
    return r.YModColumn(x);
}

// "Sub": (x - y) mod F, which takes the sign of x - y: negative left of the
// diagonal. The sign changes once along a row, so the branch costs little.
Word SubModFactor(Row r, Word x) {
    return x < r.y ? Word(0) - r.ModFactor(r.y - x) : r.ModFactor(x - r.y);
}

// "OutModIn2": (x mod (y + 2)) mod (x + y + 2). For the columns and rows of a
// picture the first remainder lies in 0..y + 1, below x + y + 2, so the
// second one never changes it.
Word OutModIn2(Row r, Word x) { return r.ModYPlus2(x); }

}  // namespace

constexpr std::array<BackdropFormula, kBackdropFormulaCount> kBackdropFormulas = {{
    {"Prod", [](Row r, Word x) { return r.ModFactor(r.y * x); }, true},
    {"Sum", [](Row r, Word x) { return r.ModFactor(r.y + x); }, true},
    {"Sub", SubModFactor, true},
    {"Xor", [](Row r, Word x) { return r.ModFactor(r.y ^ x); }, true},
    {"And", [](Row r, Word x) { return r.ModFactor(r.y & x); }, true},
    {"OutAnd", [](Row r, Word x) { return x & r.factor; }, false},
    {"InAnd", [](Row r, Word) { return r.y & r.factor; }, false},
    {"OutXor", [](Row r, Word x) { return x ^ r.factor; }, false},
    {"InXor", [](Row r, Word) { return r.y ^ r.factor; }, false},
    {"OutMod", [](Row r, Word x) { return r.ModFactor(x); }, true},
    {"InMod", [](Row r, Word) { return r.yModFactor; }, true},
    {"ProdXor", [](Row r, Word x) { return (r.y * x) ^ r.factor; }, false},
    {"SumXor", [](Row r, Word x) { return (r.y + x) ^ r.factor; }, false},
    {"SubXor", [](Row r, Word x) { return (x - r.y) ^ r.factor; }, false},
    {"ProdAnd", [](Row r, Word x) { return (r.y * x) & r.factor; }, false},
    {"SumAnd", [](Row r, Word x) { return (r.y + x) & r.factor; }, false},
    {"SubAnd", [](Row r, Word x) { return (x - r.y) & r.factor; }, false},
    {"Inner", [](Row r, Word) { return r.y; }, false},
    {"Outer", [](Row, Word x) { return x; }, false},
    {"OutRed", [](Row r, Word x) { return x * r.red; }, false},
    {"InRed", [](Row r, Word) { return r.y * r.red; }, false},
    {"OutGreen", [](Row r, Word x) { return x * r.green; }, false},
    {"InGreen", [](Row r, Word) { return r.y * r.green; }, false},
    {"Outblue", [](Row r, Word x) { return x * r.blue; }, false},
    {"InBlue", [](Row r, Word) { return r.y * r.blue; }, false},
    {"InModOut", InModOut, true},
    {"OutModIn", [](Row r, Word x) { return r.ModFactorOrY(x); }, true},
    {"OutModIn2", OutModIn2, false},
    {"ModMod", [](Row r, Word x) { return r.ModFactor(x) * r.yModFactor; }, true},
    {"ModModXor", [](Row r, Word x) { return r.ModFactor(x) ^ r.yModFactor; }, true},
    {"Mod3", [](Row r, Word x) { return r.ModYModFactorPlus1(r.ModFactor(x)); }, true},
    {"ModModSub", [](Row r, Word x) { return r.ModFactor(x) - r.yModFactor; }, true},
    {"ModModAdd", [](Row r, Word x) { return r.ModFactor(x) + r.yModFactor; }, true},
    {"ModModAnd", [](Row r, Word x) { return r.ModFactor(x) & r.yModFactor; }, true},
    {"ModModOr", [](Row r, Word x) { return r.ModFactor(x) | r.yModFactor; }, true},
    {"Xor3", [](Row r, Word x) { return r.y ^ x ^ r.factor; }, false},
    {"XOr3Mod", [](Row r, Word x) { return x ^ r.yModFactor ^ r.yModFactor; }, true},
    {"SubXorSum", [](Row r, Word x) { return (x - r.y) ^ (r.y + x); }, false},
    {"SubProdSum", [](Row r, Word x) { return (x - r.y) * (r.y + x); }, false},
    {"ProdProdSum", [](Row r, Word x) { return r.y * x * (r.y + x); }, false},
    {"DrawXor", [](Row r, Word x) { return (x - r.factor) ^ (r.y + r.factor); }, false},
}};

namespace {

// One channel of one row: every third byte from the channel's first. The
// formula is a template argument, so the loop has no call per pixel. The row's
// terms come by value: written bytes could alias terms behind a reference,
// which would reload them for every pixel.
using ChannelFill = void (*)(uint8_t* bytes, int width, RowTerms row, uint8_t offset);

template <BackdropFormulaValue Formula>
void FillChannel(uint8_t* bytes, int width, RowTerms row, uint8_t offset) {
    for (int x = 0; x < width; ++x, bytes += 3) *bytes = uint8_t(Formula(row, Word(x)) + offset);
}

template <size_t... Index>
constexpr std::array<ChannelFill, kBackdropFormulaCount> MakeChannelFills(std::index_sequence<Index...>) {
    return {&FillChannel<kBackdropFormulas[Index].value>...};
}

constexpr auto kChannelFills = MakeChannelFills(std::make_index_sequence<kBackdropFormulaCount>());

}  // namespace

FormulaWord BackdropFormulaAt(int formula, const BackdropParameters& parameters, int x, int y) {
    const std::vector<Remainder> byColumn = ColumnRemainders(x + 1);
    return kBackdropFormulas[size_t(formula)].value(RowTerms(parameters, y, byColumn), Word(x));
}

int FindBackdropFormula(std::string_view name) {
    for (int i = 0; i < kBackdropFormulaCount; ++i) {
        if (kBackdropFormulas[size_t(i)].name == name) return i;
    }
    return -1;
}

void CheckBackdropParameters(const BackdropParameters& parameters) {
    for (const int formula : parameters.formulas) {
        if (formula < 0 || formula >= kBackdropFormulaCount) {
            throw Error("There is no backdrop formula number " + std::to_string(formula) + "; they run from 0 to 40.");
        }
        if (parameters.factor == 0 && kBackdropFormulas[size_t(formula)].dividesByFactor) {
            throw Error("The backdrop formula \"" + std::string(kBackdropFormulas[size_t(formula)].name) +
                        "\" cannot divide by a factor of 0.");
        }
    }
}

void QuickBack(const BackdropParameters& parameters, Bitmap& work) {
    CheckBackdropParameters(parameters);
    const std::vector<Remainder> byColumn = ColumnRemainders(std::min(work.Width(), work.Height()));
    for (int y = 0; y < work.Height(); ++y) {
        const RowTerms row(parameters, y, byColumn);
        uint8_t* bytes = work.ScanLine(y);
        // Channel n fills byte n of each pixel: the red channel the first
        // byte, which holds blue.
        for (const BackdropChannel channel : {kRedChannel, kGreenChannel, kBlueChannel}) {
            kChannelFills[size_t(parameters.formulas[channel])](bytes + channel, work.Width(), row,
                                                                parameters.offsets[channel]);
        }
    }
}

}  // namespace dotsmith
