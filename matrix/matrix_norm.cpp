#include <algorithm>
#include <cmath>

#include "matrix.h"

double norm_1(const Matrix& m, int n) {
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

bool all_finite(const Matrix& m, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (!std::isfinite(m[i][j])) {
        return false;
      }
    }
  }
  return true;
}
