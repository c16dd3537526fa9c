#include <utility>

#include "matrix.h"

int find_pivot_row(const Matrix& work, int k, int n) {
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

void exchange_rows(Matrix& m, int row_a, int row_b, int n) {
  for (int j = 0; j < n; ++j) {
    std::swap(m[row_a][j], m[row_b][j]);
  }
}

// row := row / pivot, rounded to float per element.
void divide_row(float* row, float pivot, int n) {
  for (int j = 0; j < n; ++j) {
    row[j] = static_cast<float>(static_cast<double>(row[j]) / static_cast<double>(pivot));
  }
}

// row := row - factor * pivot_row; the product is exact in double, the
// difference is rounded to double and then to float.
void subtract_scaled_row(float* row, float factor, const float* pivot_row, int n) {
  for (int j = 0; j < n; ++j) {
    row[j] = static_cast<float>(static_cast<double>(row[j]) -
                                static_cast<double>(factor) * static_cast<double>(pivot_row[j]));
  }
}

}  // namespace

bool inverse_matrix(Matrix& work, Matrix& inverse, int n) {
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

    // Bring the pivot row up to row k, whole rows of both matrices.
    if (pivot_row != k) {
      exchange_rows(work, k, pivot_row, n);
      exchange_rows(inverse, k, pivot_row, n);
    }

    // Scale the pivot row; the pivot is taken once, so work[k][k] is divided
    // by its old value like every other element.
    const float pivot = work[k][k];
    divide_row(work[k], pivot, n);
    divide_row(inverse[k], pivot, n);

    // Eliminate column k from every other row, above and below.
    for (int i = 0; i < n; ++i) {
      if (i == k) {
        continue;
      }
      const float factor = work[i][k];
      subtract_scaled_row(work[i], factor, work[k], n);
      subtract_scaled_row(inverse[i], factor, inverse[k], n);
    }
  }
  return true;
}
