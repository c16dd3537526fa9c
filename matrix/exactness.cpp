#include "exactness.h"

#include "exact_sum.h"

namespace {

double product(float p, float q) { return static_cast<double>(p) * static_cast<double>(q); }

// Adds a * y to `sum` exactly: y split into halves of at most 26 bits,
// each of whose products with a float's 24 bits is exact.
void add_product(ExactSum& sum, float a, double y) {
  const double scaled = y * 134217729.0;  // 2^27 + 1
  const double high = scaled - (scaled - y);
  sum.add(static_cast<double>(a) * high);
  sum.add(static_cast<double>(a) * (y - high));
}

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

bool column_is_exact(const Matrix& a, const Square& y, int n, int j) {
  for (int i = 0; i < n; ++i) {
    ExactSum sum;
    sum.add(i == j ? -1.0 : 0.0);
    for (int k = 0; k < n; ++k) {
      add_product(sum, a[i][k], y[k][j]);
    }
    if (sum.sign() != 0) {
      return false;
    }
  }
  return true;
}

bool row_is_exact(const Matrix& a, const Square& y, int n, int i) {
  for (int j = 0; j < n; ++j) {
    ExactSum sum;
    sum.add(i == j ? -1.0 : 0.0);
    for (int k = 0; k < n; ++k) {
      add_product(sum, a[k][j], y[i][k]);
    }
    if (sum.sign() != 0) {
      return false;
    }
  }
  return true;
}
