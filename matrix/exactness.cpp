#include "exactness.h"

#include "exact_sum.h"

namespace {

// Adds p * q, two floats, to `sum`: exact in double.
void add_product(ExactSum& sum, float p, float q) {
  sum.add(static_cast<double>(p) * static_cast<double>(q));
}

// Adds a * y to `sum` exactly: y split into halves of at most 26 bits,
// each of whose products with a float's 24 bits is exact.
void add_product(ExactSum& sum, float a, double y) {
  const double scaled = y * 134217729.0;  // 2^27 + 1
  const double high = scaled - (scaled - y);
  sum.add(static_cast<double>(a) * high);
  sum.add(static_cast<double>(a) * (y - high));
}

// Returns whether element (i, j) of A X - I (`column`) or X A - I is
// exactly zero.
template <typename Inverse>
bool residual_is_zero(const Matrix& a, const Inverse& x, int n, int i, int j, bool column) {
  ExactSum sum;
  sum.add(i == j ? -1.0 : 0.0);
  for (int k = 0; k < n; ++k) {
    column ? add_product(sum, a[i][k], x[k][j]) : add_product(sum, a[k][j], x[i][k]);
  }
  return sum.sign() == 0;
}

// Returns whether column `line` of A X - I (`column`) or row `line` of
// X A - I is exactly zero.
template <typename Inverse>
bool line_exact(const Matrix& a, const Inverse& x, int n, int line, bool column) {
  for (int other = 0; other < n; ++other) {
    const int i = column ? other : line;
    const int j = column ? line : other;
    if (!residual_is_zero(a, x, n, i, j, column)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool column_is_exact(const Matrix& a, const Matrix& x, int n, int j) {
  return line_exact(a, x, n, j, true);
}

bool row_is_exact(const Matrix& a, const Matrix& x, int n, int i) {
  return line_exact(a, x, n, i, false);
}

bool column_is_exact(const Matrix& a, const Square& y, int n, int j) {
  return line_exact(a, y, n, j, true);
}

bool row_is_exact(const Matrix& a, const Square& y, int n, int i) {
  return line_exact(a, y, n, i, false);
}
