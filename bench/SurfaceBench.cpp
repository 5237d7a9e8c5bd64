#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "canvas/Surface.h"

namespace dotsmith {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The reference: moving the picture's bytes once.
void BM_MemcpyPicture(benchmark::State& state) {
    const std::vector<uint8_t> from(size_t(kWidth) * kHeight * 3, 0x80);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith
