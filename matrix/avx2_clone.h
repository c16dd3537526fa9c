// The AVX2 clones of the heavy loops, chosen at load time.
#ifndef MATINV_MATRIX_AVX2_CLONE_H
#define MATINV_MATRIX_AVX2_CLONE_H

// Marks a function of n^3 work on doubles to be cloned for AVX2 processors
// and dispatched at load time, where the build supports it as it does for
// the kernel (see CMakeLists.txt). Code so marked is compiled without
// contraction into fused multiply-adds, so every clone gives the same bits.
#if defined(MATINV_TARGET_CLONES)
#define MATINV_AVX2_CLONE __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define MATINV_AVX2_CLONE
#endif

#endif  // MATINV_MATRIX_AVX2_CLONE_H
