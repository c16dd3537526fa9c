#include <cassert>
#include <cmath>
#include <limits>

#include "matrix.h"

// The bound is proved from the residual R = A X - I (Rump's a-posteriori
// bound for an approximate inverse). If ||R|| < 1, A is invertible and
// A^-1 = X (I + R)^-1, so
//   X - A^-1 = X R (I + R)^-1,   ||X - A^-1|| <= ||X R|| / (1 - ||R||) = E,
// and ||A^-1|| >= ||X|| - E turns E into a relative bound.
//
// Every rounding is accounted for (Higham, Accuracy and Stability of
// Numerical Algorithms, 2nd ed., ch. 3; u = 2^-53, gamma_k = k u / (1 - k u)):
//   - a[i][k] * x[k][j] is exact in double (24 + 24 bits), so the sum R^ of
//     n + 1 exact terms is off by at most gamma_n * S, with S the sum of
//     their magnitudes (3.4): |R| <= |R^| + gamma_n S elementwise;
//   - the inner products of X with R^ are off by at most gamma_n |X| |R^|
//     (3.5), and R differs from R^ by gamma_n S, so
//     |X R| <= |fl(X R^)| + gamma_n |X| (|R^| + S);
//   - every other quantity is a sum or product of nonnegative doubles, each
//     rounding of which loses at most a factor (1 - u); a chain of at most
//     1000 such roundings is covered by kUp, applied once at its end with
//     one more rounding of its own, and a lower bound likewise by kDown.
//     The last kUp leaves the result above the proved bound by a relative
//     2^-41 at least, room for a caller to scale it in double.
// No product underflows or overflows: the magnitudes of floats and of
// their products' sums lie between 2^-447 and 2^130 * 400.
// The code must be compiled without contraction into fused multiply-adds,
// which would change the bits, though not the validity, of the bound.

namespace {

constexpr double kUp = 1.0 + 0x1p-40;
constexpr double kDown = 1.0 - 0x1p-40;

}  // namespace

double inverse_error_bound(const Matrix& a, const Matrix& inverse, int n) {
  assert(n <= MAX_DIM);
  if (n <= 0) {
    return 0.0;
  }
  constexpr double kNoBound = std::numeric_limits<double>::infinity();
  // 2 (n + 1) u, an exact double at least gamma_n.
  const double gamma = static_cast<double>(n + 1) * 0x1p-52;

  // Residual: R^ = fl(A X - I), and S = |A| |X| + I, both summed from the
  // identity's term on.
  double residual[MAX_DIM][MAX_DIM];
  double magnitude[MAX_DIM][MAX_DIM];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double r = i == j ? -1.0 : 0.0;
      double s = i == j ? 1.0 : 0.0;
      for (int k = 0; k < n; ++k) {
        const double term = static_cast<double>(a[i][k]) * static_cast<double>(inverse[k][j]);
        r += term;
        s += std::fabs(term);
      }
      residual[i][j] = r;
      magnitude[i][j] = s;
    }
  }

  // ||R|| <= max over columns of sum |R^| + gamma S.
  double residual_norm = 0.0;
  for (int j = 0; j < n; ++j) {
    double column = 0.0;
    for (int i = 0; i < n; ++i) {
      column += std::fabs(residual[i][j]) + gamma * magnitude[i][j];
    }
    residual_norm = column > residual_norm || std::isnan(column) ? column : residual_norm;
  }
  residual_norm *= kUp;
  if (!(residual_norm < 1.0)) {
    return kNoBound;  // also where a value is not finite
  }

  // Column sums of |X|, and ||X||.
  double x_column[MAX_DIM];
  double x_norm = 0.0;
  for (int k = 0; k < n; ++k) {
    x_column[k] = 0.0;
    for (int i = 0; i < n; ++i) {
      x_column[k] += std::fabs(static_cast<double>(inverse[i][k]));
    }
    x_norm = x_column[k] > x_norm ? x_column[k] : x_norm;
  }

  // ||X R|| <= max over columns j of sum_i |fl(X R^)_ij|
  //            + sum_k (column k of |X|) gamma (|R^_kj| + S_kj).
  double product_norm = 0.0;
  for (int j = 0; j < n; ++j) {
    double column = 0.0;
    for (int i = 0; i < n; ++i) {
      double element = 0.0;
      for (int k = 0; k < n; ++k) {
        element += static_cast<double>(inverse[i][k]) * residual[k][j];
      }
      column += std::fabs(element);
    }
    for (int k = 0; k < n; ++k) {
      column += x_column[k] * (gamma * (std::fabs(residual[k][j]) + magnitude[k][j]));
    }
    product_norm = column > product_norm ? column : product_norm;
  }
  product_norm *= kUp;

  // E, then E / (||X|| - E), each lower bound taken down and upper bound up.
  const double error = product_norm / ((1.0 - residual_norm) * kDown) * kUp;
  const double inverse_norm_below = (x_norm * kDown - error) * kDown;
  if (!(inverse_norm_below > 0.0)) {
    return kNoBound;
  }
  const double bound = error / inverse_norm_below * kUp;
  if (!std::isfinite(bound)) {
    return kNoBound;
  }
  return bound;
}
