#pragma once

// Compiles a function once for each vector width a processor may offer
// (AVX-512, AVX2, the x86-64 baseline) and runs the widest one the processor
// has. The clones do the same arithmetic in the same order, so they give the
// same results; only their speed differs.
#if defined(__x86_64__) && defined(__GNUC__)
#define DOTSMITH_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define DOTSMITH_VECTOR_CLONES
#endif
