// Gauss-Jordan inversion with partial pivoting.
#include <cassert>
#include <utility>

#include "matrix.h"

int find_pivot_row(const Matrix& work, int k, int n) {
  assert(n <= MAX_DIM);
  int pivot_row = -1;
  float best = 0.0F;
  for (int i = k; i < n; ++i) {
    const float candidate = work[i][k];
    const double best_squared = static_cast<double>(best) * static_cast<double>(best);
    const double candidate_squared =
        static_cast<double>(candidate) * static_cast<double>(candidate);
    // Written as "not >=" so that a comparison with a NaN picks the candidate.
    if (!(best_squared >= candidate_squared)) {
      pivot_row = i;
      best = candidate;
    }
  }
  return pivot_row;
}

namespace {

// The row operations below work on elements `first` to `last` - 1 of a row.
// The rows they are given never overlap, which lets the compiler vectorise.

void exchange_rows(float* __restrict row_a, float* __restrict row_b, int first, int last) {
  for (int j = first; j < last; ++j) {
    std::swap(row_a[j], row_b[j]);
  }
}

// row := row / pivot, rounded to float per element.
void divide_row(float* __restrict row, float pivot, int first, int last) {
  for (int j = first; j < last; ++j) {
    row[j] = static_cast<float>(static_cast<double>(row[j]) / static_cast<double>(pivot));
  }
}

// Copies elements `first` to `last` - 1 of a row, widened to double.
void widen_row(const float* __restrict row, double* __restrict wide, int first, int last) {
  for (int j = first; j < last; ++j) {
    wide[j] = static_cast<double>(row[j]);
  }
}

// row := row - factor * pivot_row, with the pivot row already widened. The
// product of two floats is exact in double; the difference is rounded to
// double, then to float.
void subtract_scaled_row(float* __restrict row, float factor,
                         const double* __restrict wide_pivot_row, int first, int last) {
  for (int j = first; j < last; ++j) {
    row[j] = static_cast<float>(static_cast<double>(row[j]) -
                                static_cast<double>(factor) * wide_pivot_row[j]);
  }
}

}  // namespace

// Columns of `work` left of the pivot column hold the zeros of columns
// already reduced; no later step reads them, so the row operations skip
// them. Every element of `inverse` is updated, since the signs of its zeros
// are printed.
//
// Where the build supports it (see CMakeLists.txt), a clone for AVX2
// processors is chosen at load time; the float-to-double arithmetic gives
// the same bits in every clone.
#if defined(MATINV_TARGET_CLONES)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
bool inverse_matrix(Matrix& work, Matrix& inverse, int n) {
  assert(n <= MAX_DIM);
  assert(&work != &inverse);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      inverse[i][j] = i == j ? 1.0F : 0.0F;
    }
  }

  for (int k = 0; k < n; ++k) {
    // Find the pivot; a column of zeros means the matrix is singular.
    const int pivot_row = find_pivot_row(work, k, n);
    if (pivot_row < 0) {
      return false;
    }

    // Bring the pivot row up to row k.
    if (pivot_row != k) {
      exchange_rows(work[k], work[pivot_row], k, n);
      exchange_rows(inverse[k], inverse[pivot_row], 0, n);
    }

    // Scale the pivot row; the pivot is taken once, so work[k][k] is divided
    // by its old value like every other element.
    const float pivot = work[k][k];
    divide_row(work[k], pivot, k, n);
    divide_row(inverse[k], pivot, 0, n);

    // Eliminate column k from every other row, above and below. The pivot
    // rows are widened once for all of them.
    double wide_work_row[MAX_DIM];
    double wide_inverse_row[MAX_DIM];
    widen_row(work[k], wide_work_row, k, n);
    widen_row(inverse[k], wide_inverse_row, 0, n);
    for (int i = 0; i < n; ++i) {
      if (i == k) {
        continue;
      }
      const float factor = work[i][k];
      subtract_scaled_row(work[i], factor, wide_work_row, k, n);
      subtract_scaled_row(inverse[i], factor, wide_inverse_row, 0, n);
    }
  }
  return true;
}
