#include "exactness.h"

#include "exact_sum.h"

namespace {

double product(float p, float q) { return static_cast<double>(p) * static_cast<double>(q); }

}  // namespace

bool column_is_exact(const Matrix& a, const Matrix& x, int n, int j) {
  for (int i = 0; i < n; ++i) {
    ExactSum sum;
    sum.add(i == j ? -1.0 : 0.0);
    for (int k = 0; k < n; ++k) {
      sum.add(product(a[i][k], x[k][j]));
    }
    if (sum.sign() != 0) {
      return false;
    }
  }
  return true;
}

bool row_is_exact(const Matrix& a, const Matrix& x, int n, int i) {
  for (int j = 0; j < n; ++j) {
    ExactSum sum;
    sum.add(i == j ? -1.0 : 0.0);
    for (int k = 0; k < n; ++k) {
      sum.add(product(x[i][k], a[k][j]));
    }
    if (sum.sign() != 0) {
      return false;
    }
  }
  return true;
}
