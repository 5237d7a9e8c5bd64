#pragma once
#include <cstdint>

namespace dotsmith {

// The process-wide pseudo-random source. It starts from a fixed seed, so a run
// is repeatable until something calls Randomize().
int Random(int n);           // uniform in 0..n-1; 0 when n <= 0
void Randomize();            // reseed from the clock
void SetRandomSeed(uint32_t seed);
uint32_t RandomSeed();

}  // namespace dotsmith
