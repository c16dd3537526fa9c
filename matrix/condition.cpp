// The 1-norm and the condition estimate.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "matrix.h"

double norm_1(const Matrix& m, int n) {
  assert(n <= MAX_DIM);
  double largest = 0.0;
  for (int j = 0; j < n; ++j) {
    double column_sum = 0.0;
    for (int i = 0; i < n; ++i) {
      column_sum += std::fabs(static_cast<double>(m[i][j]));
    }
    // fmax would drop a NaN; the sum of a column holding one must show.
    largest = std::isnan(column_sum) ? column_sum : std::max(largest, column_sum);
  }
  return largest;
}

double condition_estimate(const Matrix& a, const Matrix& inverse, int n) {
  return norm_1(a, n) * norm_1(inverse, n);
}
