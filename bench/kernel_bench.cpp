// Times inverse_matrix beside Eigen's PartialPivLU inverse, reference LAPACK
// (sgetrf + sgetri, when built with it) and a copy-only floor, on fixed-seed
// well-conditioned matrices, then prints each method's time as a ratio to
// inverse_matrix's at every size.

#include <benchmark/benchmark.h>

#include <Eigen/LU>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "matrix.h"

#ifdef MATINV_BENCH_LAPACK
extern "C" {
void sgetrf_(const int* m, const int* n, float* a, const int* lda, int* ipiv, int* info);
void sgetri_(const int* n, float* a, const int* lda, const int* ipiv, float* work, const int* lwork,
             int* info);
}
#endif

namespace {

// A diagonally dominant matrix: far from singular, so every method succeeds.
std::vector<float> well_conditioned(int n) {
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

void load(const std::vector<float>& a, int n, Matrix& m) {
  auto next = a.begin();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      m[i][j] = *next++;
    }
  }
}

void CopyFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = well_conditioned(n);
  Matrix work;
  for (auto _ : state) {
    load(a, n, work);
    benchmark::DoNotOptimize(work);
    benchmark::ClobberMemory();
  }
}

void InverseMatrix(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = well_conditioned(n);
  Matrix work;
  Matrix inverse;
  for (auto _ : state) {
    load(a, n, work);
    benchmark::DoNotOptimize(inverse_matrix(work, inverse, n));
    benchmark::DoNotOptimize(inverse);
    benchmark::ClobberMemory();
  }
}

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

#ifdef MATINV_BENCH_LAPACK
void LapackGetrfGetri(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = well_conditioned(n);
  std::vector<float> work_matrix(a.size());
  std::vector<int> pivots(static_cast<std::size_t>(n));
  const int workspace_size = 64 * n;
  std::vector<float> workspace(static_cast<std::size_t>(workspace_size));
  int info = 0;
  for (auto _ : state) {
    work_matrix = a;
    sgetrf_(&n, &n, work_matrix.data(), &n, pivots.data(), &info);
    sgetri_(&n, work_matrix.data(), &n, pivots.data(), workspace.data(), &workspace_size, &info);
    benchmark::DoNotOptimize(work_matrix.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(LapackGetrfGetri)->DenseRange(4, 20, 4);
#endif

BENCHMARK(CopyFloor)->DenseRange(4, 20, 4);
BENCHMARK(InverseMatrix)->DenseRange(4, 20, 4);
BENCHMARK(EigenPartialPivLU)->DenseRange(4, 20, 4);

// Keeps every result besides printing it, for the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      const int n = std::stoi(name.substr(slash + 1));
      seconds_[name.substr(0, slash)][n] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    const auto& reference = seconds_.at("InverseMatrix");
    std::printf("\ntime per inversion as a ratio to inverse_matrix\n%-20s", "method");
    for (const auto& [n, _] : reference) {
      std::printf(" %7s", ("n=" + std::to_string(n)).c_str());
    }
    std::printf("\n");
    for (const auto& [method, by_size] : seconds_) {
      std::printf("%-20s", method.c_str());
      for (const auto& [n, seconds] : reference) {
        std::printf(" %7.2f", by_size.at(n) / seconds);
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::map<int, double>> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
