// Benchmark inputs: the matrices the benchmarks share.
#ifndef MATINV_BENCH_BENCH_INPUTS_H
#define MATINV_BENCH_BENCH_INPUTS_H

#include <random>
#include <vector>

// A diagonally dominant matrix: far from singular, so every method succeeds.
inline std::vector<float> well_conditioned(int n) {
  std::mt19937 generator(static_cast<unsigned>(1000 + n));
  std::uniform_real_distribution<float> element(-1.0F, 1.0F);
  std::vector<float> a;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      a.push_back(element(generator) + (i == j ? static_cast<float>(n) : 0.0F));
    }
  }
  return a;
}

#endif  // MATINV_BENCH_BENCH_INPUTS_H
