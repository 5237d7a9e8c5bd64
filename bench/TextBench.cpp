// A keystroke in a text box of 200 characters at 48 points: the text laid
// out and drawn anew, as the window does for each key.
#include <benchmark/benchmark.h>

#include <string>

#include "text/TextRender.h"

namespace dotsmith {
namespace {

void BM_TextKeystroke(benchmark::State& state) {
    TextStyle style;
    style.sizePixels = PointsToPixels(48);
    style.antialias = state.range(0) != 0;
    const TextRenderer renderer(style);
    std::string text;
    while (text.size() < 200) text += "The quick brown fox jumps over the lazy dog. ";
    text.resize(200);
    text[100] = '\n';
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(text));
}
BENCHMARK(BM_TextKeystroke)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
