#include "core/Random.h"

#include <chrono>

namespace dotsmith {

namespace {
constexpr uint32_t kStartSeed = 0;
uint32_t gSeed = kStartSeed;
}  // namespace

int Random(int n) {
    // Linear congruential step; the high bits of the 32-bit state scale to 0..n-1.
    gSeed = gSeed * 134775813u + 1u;
    if (n <= 0) return 0;
    return int((uint64_t(gSeed) * uint64_t(n)) >> 32);
}

void Randomize() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    gSeed = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetRandomSeed(uint32_t seed) { gSeed = seed; }
uint32_t RandomSeed() { return gSeed; }

}  // namespace dotsmith
