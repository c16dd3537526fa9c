// Eigen's inverses of the benchmark's matrices: PartialPivLU at dynamic
// size, at a size fixed at compile time (what Eigen's users pick for small
// matrices), and the closed form at n = 4.

#include "eigen_peers.h"

#include <benchmark/benchmark.h>

#include <Eigen/LU>
#include <utility>
#include <vector>

#include "bench_inputs.h"

namespace {

void EigenPartialPivLU(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = well_conditioned(n);
  const Eigen::MatrixXf source = Eigen::Map<const Eigen::MatrixXf>(a.data(), n, n);
  for (auto _ : state) {
    Eigen::MatrixXf inverse = Eigen::PartialPivLU<Eigen::MatrixXf>(source).inverse();
    benchmark::DoNotOptimize(inverse.data());
    benchmark::ClobberMemory();
  }
}

// Eigen at a size fixed at compile time, row-major like Matrix: no
// allocation, loops of known length.
template <int N>
void EigenFixedPartialPivLU(benchmark::State& state) {
  using Fixed = Eigen::Matrix<float, N, N, Eigen::RowMajor>;
  const std::vector<float> a = well_conditioned(N);
  const Fixed source = Eigen::Map<const Fixed>(a.data());
  for (auto _ : state) {
    Fixed inverse = Eigen::PartialPivLU<Fixed>(source).inverse();
    benchmark::DoNotOptimize(inverse.data());
    benchmark::ClobberMemory();
  }
}

void EigenMatrix4fInverse(benchmark::State& state) {
  const std::vector<float> a = well_conditioned(4);
  const Eigen::Matrix4f source = Eigen::Map<const Eigen::Matrix4f>(a.data());
  for (auto _ : state) {
    Eigen::Matrix4f inverse = source.inverse();
    benchmark::DoNotOptimize(inverse.data());
    benchmark::ClobberMemory();
  }
}

// Registers the fixed-size peer at each size under one name.
template <int... Sizes>
void register_fixed_size_peers(std::integer_sequence<int, Sizes...> /*sizes*/) {
  (benchmark::RegisterBenchmark("EigenFixedPartialPivLU", EigenFixedPartialPivLU<Sizes>)
       ->Arg(Sizes),
   ...);
}

}  // namespace

void register_eigen_peers() {
  benchmark::RegisterBenchmark("EigenPartialPivLU", EigenPartialPivLU)->DenseRange(4, 20, 4);
  benchmark::RegisterBenchmark("EigenMatrix4fInverse", EigenMatrix4fInverse)->Arg(4);
  register_fixed_size_peers(std::integer_sequence<int, 4, 8, 12, 16, 20>{});
}
