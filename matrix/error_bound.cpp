// The proved bound of the inverse's error, from either residual.
#include "error_bound.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "avx2_clone.h"
#include "directed_rounding.h"

// The bound is proved from a residual (Rump's a-posteriori bound for an
// approximate inverse). For the right residual R = T X - I: if ||R|| < 1, T
// is invertible and T^-1 = X (I + R)^-1, so
//   X - T^-1 = X R (I + R)^-1,   ||X - T^-1|| <= ||X R|| / (1 - ||R||) = E;
// for the left residual L = X T - I likewise with ||L X|| / (1 - ||L||).
// ||T^-1|| >= ||X|| - E turns E into a relative bound, and the smaller of
// the two sides is taken.
//
// T is the matrix as typed: A as stored, plus D, the typed values minus the
// stored ones in double, plus F, what D leaves out (|F| <= D's error bound
// e elementwise). Where every text was exactly its float, T = A.
//
// Every rounding is accounted for (Higham, Accuracy and Stability of
// Numerical Algorithms, 2nd ed., ch. 3; u = 2^-53, gamma_k = k u / (1 - k u)):
//   - a * x is exact in double (24 + 24 bits); d * x is rounded, off by at
//     most u |d x| <= 2u |fl(d x)|. The sum R^ of the n + 1 (exact) or
//     2n + 1 (typed) terms is off by at most gamma_n S, or gamma_2n S, with
//     S the sum of the terms' magnitudes (3.4). S itself is computed, and
//     the computed S may fall short of the exact one by a factor 1 + gamma.
//     So |R - R^| <= slack with slack = g fl(S) + e |X| (right) or |X| e
//     (left), where g, an exact double, is 2 (n + 1) u, which covers
//     gamma_n (1 + gamma_n) (stored), or 4 (n + 1) u, which covers
//     (gamma_2n + 2u)(1 + gamma_2n) (typed), for n <= 20; the typed slack
//     also takes 2^-1000 for what products below the normal range lose.
//   - the inner products of X with R^ are off by at most gamma_n |X| |R^|
//     (3.5), so |X R| <= |fl(X R^)| + |X| (gamma_n |R^| + slack), and
//     likewise |L X| <= |fl(L^ X)| + (gamma_n |L^| + slack) |X|.
//   - every other quantity is a sum or product of nonnegative doubles, each
//     rounding of which loses at most a factor (1 - u); a chain of at most
//     1000 such roundings is covered by kUp, applied once at its end with
//     one more rounding of its own, and a lower bound likewise by kDown.
//     The last kUp leaves the result above the proved bound by a relative
//     2^-41 at least, room for a caller to scale it in double.
// The magnitudes of floats' products and their sums lie between about
// 2^-500 and 2^261, so nothing else underflows or overflows.
// The code must be compiled without contraction into fused multiply-adds,
// which would change the bits, though not the validity, of the bound.

namespace {

constexpr double kNoBound = std::numeric_limits<double>::infinity();
constexpr double kUnderflowSlack = 0x1p-1000;

// Returns the larger of `largest` and `value`, or a NaN where either is one.
double nan_max(double largest, double value) {
  return value > largest || std::isnan(value) ? value : largest;
}

double widened(const Matrix& m, int i, int j) { return static_cast<double>(m[i][j]); }

// The residual of one side, R^ = fl(P Q - I) with one of P, Q the matrix as
// typed, and its slack, the bound of |R - R^|. Rows and columns are summed
// i, k, j so that each element's terms are added in the order of k, and the
// loops over j vectorise without reassociation. It is aligned for the
// widest vectors: GCC 12 at -O3 -march=native stored into its rows with
// aligned vector moves without aligning it, and crashed.
struct alignas(64) Residual {
  alignas(64) Square value;
  alignas(64) Square slack;
};

// R = T X - I (right) or L = X T - I (left), with T = A + D.
MATINV_AVX2_CLONE
void residual(const Matrix& a, const Matrix& x, int n, const MatrixDeviation* typed,
              ResidualSide side, Residual& r) {
  const bool right = side == ResidualSide::kRight;
  const double gamma = static_cast<double>(n + 1) * (typed != nullptr ? 0x1p-51 : 0x1p-52);
  for (int i = 0; i < n; ++i) {
    double magnitude[MAX_DIM];
    for (int j = 0; j < n; ++j) {
      r.value[i][j] = i == j ? -1.0 : 0.0;
      magnitude[j] = i == j ? 1.0 : 0.0;
      r.slack[i][j] = 0.0;
    }
    for (int k = 0; k < n; ++k) {
      // Row i of the left factor times row k of the right one. Where typed,
      // D X (with D's error e |X|) or X D (with |X| e) joins in the same
      // step: each element's terms are added in the order two loops would
      // add them, A's then D's, in fewer passes over the rows.
      const double left_ik = widened(right ? a : x, i, k);
      if (typed == nullptr) {
        const Matrix& right_factor = right ? x : a;
        for (int j = 0; j < n; ++j) {
          const double term = left_ik * widened(right_factor, k, j);
          r.value[i][j] += term;
          magnitude[j] += std::fabs(term);
        }
      } else if (right) {
        const double d = typed->difference[i][k];
        const double e = typed->error[i][k];
        for (int j = 0; j < n; ++j) {
          const double x_kj = widened(x, k, j);
          const double term = left_ik * x_kj;
          const double deviation_term = d * x_kj;
          r.value[i][j] += term;
          magnitude[j] += std::fabs(term);
          r.value[i][j] += deviation_term;
          magnitude[j] += std::fabs(deviation_term);
          r.slack[i][j] += e * std::fabs(x_kj);
        }
      } else {
        for (int j = 0; j < n; ++j) {
          const double term = left_ik * widened(a, k, j);
          const double deviation_term = typed->difference[k][j] * left_ik;
          r.value[i][j] += term;
          magnitude[j] += std::fabs(term);
          r.value[i][j] += deviation_term;
          magnitude[j] += std::fabs(deviation_term);
          r.slack[i][j] += typed->error[k][j] * std::fabs(left_ik);
        }
      }
    }
    for (int j = 0; j < n; ++j) {
      r.slack[i][j] = typed != nullptr ? gamma * magnitude[j] + (r.slack[i][j] + kUnderflowSlack)
                                       : gamma * magnitude[j];
    }
  }
}

// Returns an upper bound of ||R||: the largest column sum of |R^| + slack.
double residual_norm(const Residual& r, int n) {
  double largest = 0.0;
  for (int j = 0; j < n; ++j) {
    double column = 0.0;
    for (int i = 0; i < n; ++i) {
      column += std::fabs(r.value[i][j]) + r.slack[i][j];
    }
    largest = nan_max(largest, column);
  }
  return largest * kUp;
}

// Sets `sums` to the column sums of |`product`|, summed in the order of the
// rows.
void column_magnitudes(const Square& product, int n, double* sums) {
  for (int j = 0; j < n; ++j) {
    sums[j] = 0.0;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      sums[j] += std::fabs(product[i][j]);
    }
  }
}

// Returns an upper bound of ||X R|| (right) or ||L X|| (left), from the
// column sums of |Z| (column_magnitudes), Z = fl(X R^) or fl(L^ X)
// (residual_product).
MATINV_AVX2_CLONE
double product_norm(const Residual& r, const Matrix& x, const double* product_sums, int n,
                    ResidualSide side) {
  const double gamma = static_cast<double>(n + 1) * 0x1p-52;  // >= gamma_n
  // The error terms: right, column sums of |X| times (gamma |R^| + slack);
  // left, column sums of (gamma |L^| + slack) times |X|.
  double weight[MAX_DIM];
  for (int k = 0; k < n; ++k) {
    weight[k] = 0.0;
    for (int i = 0; i < n; ++i) {
      weight[k] += side == ResidualSide::kRight ? std::fabs(widened(x, i, k))
                                                : gamma * std::fabs(r.value[i][k]) + r.slack[i][k];
    }
  }
  double largest = 0.0;
  for (int j = 0; j < n; ++j) {
    double column = product_sums[j];
    for (int k = 0; k < n; ++k) {
      column += side == ResidualSide::kRight
                    ? weight[k] * (gamma * std::fabs(r.value[k][j]) + r.slack[k][j])
                    : weight[k] * std::fabs(widened(x, k, j));
    }
    largest = nan_max(largest, column);
  }
  return largest * kUp;
}

// Returns the relative bound in the 1-norm that residual `r` of side `side`
// proves for `inverse`, whose product with the residual has the column
// sums `product_sums` (column_magnitudes).
double bound_from_residual(const Residual& r, const Matrix& inverse, const double* product_sums,
                           int n, ResidualSide side) {
  const double r_norm = residual_norm(r, n);
  if (!(r_norm < 1.0)) {
    return kNoBound;  // also where a value is not finite
  }
  const double x_norm = norm_1(inverse, n);

  // E, then E / (||X|| - E), each lower bound taken down and upper bound up.
  const double error =
      product_norm(r, inverse, product_sums, n, side) / ((1.0 - r_norm) * kDown) * kUp;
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

// The matrix as typed, where some element differs from A: else A alone.
const MatrixDeviation* effective(const MatrixDeviation* typed) {
  return typed != nullptr && typed->any_inexact ? typed : nullptr;
}

void widen(const Matrix& m, int n, Square& wide) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      wide[i][j] = widened(m, i, j);
    }
  }
}

}  // namespace

double residual_error_bound(const Matrix& a, const Matrix& inverse, int n,
                            const MatrixDeviation* typed, ResidualSide side) {
  assert(n <= MAX_DIM);
  if (n <= 0) {
    return 0.0;
  }
  Residual r;
  residual(a, inverse, n, effective(typed), side, r);
  alignas(64) Square x;
  alignas(64) Square product;
  widen(inverse, n, x);
  residual_product(x, r.value, n, side, product);
  alignas(64) double product_sums[MAX_DIM];
  column_magnitudes(product, n, product_sums);
  return bound_from_residual(r, inverse, product_sums, n, side);
}

namespace {

// Proves what the residual of side `side` proves, into that side's place.
void prove_side(const Matrix& a, const Matrix& inverse, const Square& x, int n,
                const MatrixDeviation* typed, ResidualSide side, Scaling scaling,
                InverseProof& proof) {
  const int s = side == ResidualSide::kRight ? 0 : 1;
  if (n <= 0) {
    proof.bound[s] = 0.0;
    return;
  }
  // One residual and one product serve both the norm and the elements.
  Residual r;
  residual(a, inverse, n, effective(typed), side, r);
  alignas(64) Square product;
  residual_product(x, r.value, n, side, product);
  alignas(64) double product_sums[MAX_DIM];
  column_magnitudes(product, n, product_sums);
  proof.bound[s] = bound_from_residual(r, inverse, product_sums, n, side);
  (void)enclose_inverse(x, r.value, r.slack, product, n, side, proof.enclosure[s], scaling);
}

}  // namespace

void prove_residual(const Matrix& a, const Matrix& inverse, int n, const MatrixDeviation* typed,
                    ResidualSide side, Scaling scaling, InverseProof& proof) {
  assert(n <= MAX_DIM);
  alignas(64) Square x;
  widen(inverse, n, x);
  prove_side(a, inverse, x, n, typed, side, scaling, proof);
}

void prove_inverse(const Matrix& a, const Matrix& inverse, int n, const MatrixDeviation* typed,
                   InverseProof& proof, Scaling scaling) {
  assert(n <= MAX_DIM);
  alignas(64) Square x;
  widen(inverse, n, x);
  prove_side(a, inverse, x, n, typed, ResidualSide::kRight, scaling, proof);
  prove_side(a, inverse, x, n, typed, ResidualSide::kLeft, scaling, proof);
}

double inverse_error_bound(const Matrix& a, const Matrix& inverse, int n,
                           const MatrixDeviation* typed) {
  const double right = residual_error_bound(a, inverse, n, typed, ResidualSide::kRight);
  const double left = residual_error_bound(a, inverse, n, typed, ResidualSide::kLeft);
  return right < left ? right : left;
}
