#include "core/Random.h"

#include <chrono>

namespace dotsmith {

namespace {
constexpr uint32_t kStartSeed = 0;
uint32_t gSharedState = kStartSeed;
thread_local uint32_t* tState = &gSharedState;

constexpr uint32_t kMultiplier = RandomSequence::kMultiplier;
constexpr uint32_t kIncrement = RandomSequence::kIncrement;

uint32_t Step(uint32_t state) { return state * kMultiplier + kIncrement; }

// Spreads every bit of the state over the seed, so a split-off sequence is not
// the shared one shifted by a step.
uint32_t Scramble(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}
}  // namespace

int Random(int n) {
    RandomSequence sequence(*tState);
    const int drawn = sequence.Next(n);
    *tState = sequence.State();
    return drawn;
}

void Randomize() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    *tState = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetRandomSeed(uint32_t seed) { *tState = seed; }
uint32_t RandomSeed() { return *tState; }

// n steps are the map s -> multiplier * s + increment, built by squaring the
// one-step map and composing the squares the bits of n call for.
uint32_t SeedAfterDraws(uint32_t seed, uint64_t draws) {
    uint32_t multiplier = 1, increment = 0;
    uint32_t stepMultiplier = kMultiplier, stepIncrement = kIncrement;
    for (; draws > 0; draws >>= 1) {
        if (draws & 1) {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        stepIncrement *= stepMultiplier + 1;
        stepMultiplier *= stepMultiplier;
    }
    return seed * multiplier + increment;
}

uint32_t SplitRandomSeed() {
    *tState = Step(*tState);
    return Scramble(*tState);
}

OwnRandomSource::OwnRandomSource(uint32_t seed) : state_(seed), previous_(tState) { tState = &state_; }

OwnRandomSource::~OwnRandomSource() { tState = previous_; }

}  // namespace dotsmith
