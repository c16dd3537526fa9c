// LAPACK's single-precision inverse, a peer of the kernel benchmark.
#ifndef MATINV_BENCH_LAPACK_H
#define MATINV_BENCH_LAPACK_H

// LAPACK's single-precision LU factorisation and inverse from it, the peers
// of inverse_matrix, where the benchmarks are linked with LAPACK.
#if defined(MATINV_BENCH_LAPACK)
extern "C" {
void sgetrf_(const int* m, const int* n, float* a, const int* lda, int* ipiv, int* info);
void sgetri_(const int* n, float* a, const int* lda, const int* ipiv, float* work, const int* lwork,
             int* info);
}
#endif

#endif  // MATINV_BENCH_LAPACK_H
