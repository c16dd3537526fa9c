// Times inverse_matrix beside Eigen's PartialPivLU inverse (dynamic size,
// and fixed size as users of Eigen pick it for small matrices), Eigen's
// closed-form inverse at n = 4, reference LAPACK (sgetrf + sgetri, when
// built with it), a copy-only floor, and the floor of the kernel's own
// arithmetic, on fixed-seed well-conditioned matrices. Then prints each
// method's time as a ratio to inverse_matrix's at every size, and
// inverse_matrix's time as a multiple of its arithmetic floor.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "eigen_peers.h"
#include "lapack.h"
#include "matrix.h"

namespace {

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

// The arithmetic the kernel cannot avoid: its elimination updates, each an
// element widened to double, the product of the factor and the widened pivot
// row's element subtracted, the result rounded to float and stored, in rows
// of the kernel's lengths, with nothing else (no pivot search, exchange or
// division). The pivot rows are zeros, so the values stay as they are.
#if defined(MATINV_TARGET_CLONES)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void elimination_updates(Matrix& work, Matrix& inverse, const double* zeros, int n) {
  for (int k = 0; k < n; ++k) {
    for (int i = 0; i < n; ++i) {
      if (i == k) {
        continue;
      }
      const auto factor = static_cast<double>(work[i][k]);
      for (int j = k; j < n; ++j) {
        work[i][j] = static_cast<float>(static_cast<double>(work[i][j]) - factor * zeros[j]);
      }
      for (int j = 0; j < n; ++j) {
        inverse[i][j] = static_cast<float>(static_cast<double>(inverse[i][j]) - factor * zeros[j]);
      }
    }
  }
}

// The count of element updates in elimination: for each of the n columns,
// n - 1 rows, each with n - k elements of work and n of the inverse.
double update_count(int n) {
  double count = 0;
  for (int k = 0; k < n; ++k) {
    count += static_cast<double>((n - 1) * ((n - k) + n));
  }
  return count;
}

void ArithmeticFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = well_conditioned(n);
  Matrix work;
  Matrix inverse{};
  const double zeros[MAX_DIM] = {};
  load(a, n, work);
  for (auto _ : state) {
    elimination_updates(work, inverse, zeros, n);
    benchmark::DoNotOptimize(work);
    benchmark::DoNotOptimize(inverse);
    benchmark::ClobberMemory();
  }
  state.counters["updates"] = update_count(n);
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
BENCHMARK(ArithmeticFloor)->DenseRange(4, 20, 4);
BENCHMARK(InverseMatrix)->DenseRange(4, 20, 4);

// Keeps every result besides printing it, for the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions, the median stands for them all.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
        continue;
      }
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      const auto slash = name.find('/');
      const int n = std::stoi(name.substr(slash + 1));
      nanoseconds_[name.substr(0, slash)][n] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    const auto& reference = nanoseconds_.at("InverseMatrix");
    std::printf("\ntime per inversion as a ratio to inverse_matrix\n%-22s", "method");
    for (const auto& [n, _] : reference) {
      std::printf(" %7s", ("n=" + std::to_string(n)).c_str());
    }
    std::printf("\n");
    for (const auto& [method, by_size] : nanoseconds_) {
      std::printf("%-22s", method.c_str());
      for (const auto& [n, seconds] : reference) {
        const auto found = by_size.find(n);
        if (found == by_size.end()) {
          std::printf(" %7s", "-");
        } else {
          std::printf(" %7.2f", found->second / seconds);
        }
      }
      std::printf("\n");
    }
    if (nanoseconds_.contains("ArithmeticFloor")) {
      const auto& floor = nanoseconds_.at("ArithmeticFloor");
      std::printf("\ninverse_matrix as a multiple of its arithmetic floor\n%-22s", "updates");
      for (const auto& [n, _] : reference) {
        std::printf(" %7.0f", update_count(n));
      }
      std::printf("\n%-22s", "floor, ns per update");
      for (const auto& [n, seconds] : floor) {
        std::printf(" %7.3f", seconds / update_count(n));
      }
      std::printf("\n%-22s", "kernel / floor");
      for (const auto& [n, seconds] : reference) {
        std::printf(" %7.2f", seconds / floor.at(n));
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::map<int, double>> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  register_eigen_peers();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
