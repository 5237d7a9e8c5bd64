#pragma once
// Loops written for the compiler to turn into vector code are built twice:
// as they stand, and for AVX2 where the processor has it. Without FMA, so
// that both give the very same bytes.

namespace dotsmith {

#if defined(__x86_64__) && defined(__GNUC__)
#define DOTSMITH_AVX2_LOOP __attribute__((target("avx2")))
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
#define DOTSMITH_AVX2_LOOP
inline bool HasAvx2() { return false; }
#endif

// The body of such a loop, inlined into each build.
#define DOTSMITH_LOOP_BODY inline __attribute__((always_inline))

}  // namespace dotsmith
