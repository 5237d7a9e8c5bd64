#pragma once
#include <cstdint>

namespace dotsmith {

// The process-wide pseudo-random source. It starts from a fixed seed, so a run
// is repeatable until something calls Randomize().
int Random(int n);           // uniform in 0..n-1; 0 when n <= 0
void Randomize();            // reseed from the clock
void SetRandomSeed(uint32_t seed);
uint32_t RandomSeed();

// The state the source reaches from seed after draws calls of Random, found
// in a few dozen steps however many draws: work split over threads starts
// each part where a single pass would stand when it got there.
uint32_t SeedAfterDraws(uint32_t seed, uint64_t draws);

// The numbers of the source from a state of its own, for loops that draw
// millions of them: Next(n) from seed gives what Random(n) gives after
// SetRandomSeed(seed).
class RandomSequence {
public:
    explicit RandomSequence(uint32_t seed) : state_(seed) {}

    int Next(int n) {
        // Linear congruential step; the high bits of the 32-bit state scale to 0..n-1.
        state_ = state_ * kMultiplier + kIncrement;
        if (n <= 0) return 0;
        return int((uint64_t(state_) * uint64_t(n)) >> 32);
    }
    uint32_t State() const { return state_; }

    static constexpr uint32_t kMultiplier = 134775813u;
    static constexpr uint32_t kIncrement = 1u;

private:
    uint32_t state_;
};

// A seed for work that runs on another thread, drawn from the shared source
// (which moves on one step), so successive jobs differ and a run that starts
// from a known seed repeats.
uint32_t SplitRandomSeed();

// While it lives, Random, Randomize, SetRandomSeed and RandomSeed on the thread
// that made it use a source of its own that starts from seed; the shared
// source is left alone.
class OwnRandomSource {
public:
    explicit OwnRandomSource(uint32_t seed);
    ~OwnRandomSource();
    OwnRandomSource(const OwnRandomSource&) = delete;
    OwnRandomSource& operator=(const OwnRandomSource&) = delete;

private:
    uint32_t state_;
    uint32_t* previous_;
};

}  // namespace dotsmith
