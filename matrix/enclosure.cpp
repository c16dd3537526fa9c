// The enclosure of every element of the exact inverse from a residual.
#include "enclosure.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "avx2_clone.h"
#include "directed_rounding.h"
#include "exact_sum.h"

// From the right residual R = T X - I of an approximate inverse X:
// Delta = T^-1 - X satisfies T Delta = -R, so Delta = -T^-1 R = -X R - Delta R.
// Under a diagonal scaling W (any positive weights), with R~ = W^-1 R W:
//   - row i of Delta W is -(X R W)_i - (Delta W)_i R~, so its largest
//     magnitude mu_i satisfies mu_i <= max_j |X R|_ij w_j / (1 - ||R~||_1)
//     where ||R~||_1 < 1;
//   - hence |(Delta R)_ij| <= mu_i c_j / w_j, with c_j the column sums of
//     |R~|, and T^-1 = X - X R - Delta R lies within that of X - X R.
// X R is computed as Z = fl(X R^), off by at most gamma_n |X| |R^| (Higham,
// Accuracy and Stability of Numerical Algorithms, 3.5) plus |X| e, where e
// bounds |R - R^|. Every other quantity is a sum or product of nonnegative
// doubles, each rounding of which loses at most a factor (1 - u); kUp,
// applied at the end of each chain, covers that and leaves room (see
// error_bound.cpp). The centre X - Z is kept as an exact sum of two doubles.
//
// The weights are powers of two, so that scaling is exact: the reciprocals
// of a left Perron vector of |R^| + e, found by a few steps of the power
// method, which make ||R~||_1 nearly the spectral radius; a matrix whose
// rows and columns differ in scale by many orders has a residual whose
// norm exceeds 1 while that radius is small. The unscaled bound is taken
// too, element by element, where it is smaller.
//
// The left side is the right one transposed: L^T = T^T X^T - I.
// Compiled without contraction into fused multiply-adds, which would break
// the exact sums.

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kPowerSteps = 8;

void transpose(const Square& from, Square& to, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      to[j][i] = from[i][j];
    }
  }
}

void set_all(Square& m, int n, double value) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      m[i][j] = value;
    }
  }
}

// Sets `row` to row i of fl(P Q), each element summed in the order of k.
MATINV_AVX2_CLONE
void product_row(const Square& p, const Square& q, int n, int i, double* row) {
  for (int j = 0; j < n; ++j) {
    row[j] = 0.0;
  }
  for (int k = 0; k < n; ++k) {
    const double p_ik = p[i][k];
    for (int j = 0; j < n; ++j) {
      row[j] += p_ik * q[k][j];
    }
  }
}

// Sets `weights` to powers of two that make the column sums of
// W^-1 |R| W small: the reciprocals of a left Perron vector of |R|.
void perron_weights(const Square& bound, int n, double* weights) {
  alignas(64) double y[MAX_DIM];
  for (int k = 0; k < n; ++k) {
    y[k] = 1.0;
  }
  for (int step = 0; step < kPowerSteps; ++step) {
    alignas(64) double next[MAX_DIM];
    double largest = 0.0;
    for (int j = 0; j < n; ++j) {
      next[j] = 0.0;
      for (int k = 0; k < n; ++k) {
        next[j] += y[k] * bound[k][j];
      }
      largest = next[j] > largest ? next[j] : largest;
    }
    if (!(largest > 0.0) || !std::isfinite(largest)) {
      break;
    }
    for (int j = 0; j < n; ++j) {
      // A floor keeps every weight positive and the scaling bounded.
      y[j] = next[j] / largest + 0x1p-600;
    }
  }
  for (int k = 0; k < n; ++k) {
    // 1 / y rounded to a power of two, from y's exponent bits: y lies
    // between 2^-600 and 2 (and not frexp, which would load the maths
    // library).
    const std::uint64_t exponent = std::bit_cast<std::uint64_t>(y[k]) >> 52;
    weights[k] = std::bit_cast<double>((2 * std::uint64_t{0x3FF} - exponent) << 52);
  }
}

// The bound of |Delta R| elementwise under weights W, as factors: element
// (i, j) is mu[i] columns[j] / weights[j], rounded up, where `proves`, that
// is where ||R~||_1 is below 1. Kept as factors, not as a matrix, so that
// proving touches little memory.
struct SecondOrder {
  alignas(64) double mu[MAX_DIM];
  alignas(64) double columns[MAX_DIM];
  alignas(64) double weights[MAX_DIM];
  bool proves = false;

  double term(int i, int j) const { return mu[i] * columns[j] / weights[j] * kUp; }
};

// Finishes `order`, whose weights are set, from the column sums of
// W^-1 |R| W and the largest element of each row of |X R| W.
void finish_second_order(const double* column_sums, const double* row_largest, int n,
                         SecondOrder& order) {
  double norm = 0.0;
  for (int j = 0; j < n; ++j) {
    order.columns[j] = column_sums[j] * kUp;
    norm = order.columns[j] > norm || std::isnan(order.columns[j]) ? order.columns[j] : norm;
  }
  order.proves = norm < 1.0;
  if (!order.proves) {
    return;
  }
  const double room = (1.0 - norm) * kDown;
  for (int i = 0; i < n; ++i) {
    order.mu[i] = row_largest[i] / room * kUp;
  }
}

// The second-order bound under the Perron weights, from the residual, its
// error bound, Z and the bound of |X R - Z| (`product_error`).
void scaled_second_order(const Square& residual, const Square& residual_error, const Square& z,
                         const Square& product_error, int n, SecondOrder& order) {
  alignas(64) Square bound;  // of |R|
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      bound[i][j] = (std::fabs(residual[i][j]) + residual_error[i][j]) * kUp;
    }
  }
  perron_weights(bound, n, order.weights);
  alignas(64) double column_sums[MAX_DIM];
  alignas(64) double row_largest[MAX_DIM];
  for (int j = 0; j < n; ++j) {
    column_sums[j] = 0.0;
    for (int k = 0; k < n; ++k) {
      column_sums[j] += bound[k][j] * (order.weights[j] / order.weights[k]);
    }
  }
  for (int i = 0; i < n; ++i) {
    row_largest[i] = 0.0;
    for (int j = 0; j < n; ++j) {
      const double weighted = (std::fabs(z[i][j]) + product_error[i][j]) * kUp * order.weights[j];
      row_largest[i] = weighted > row_largest[i] ? weighted : row_largest[i];
    }
  }
  finish_second_order(column_sums, row_largest, n, order);
}

// gamma_n, or above it, for the inner products of n terms.
double inner_product_gamma(int n) { return static_cast<double>(n + 1) * 0x1p-52; }

// The term k of element (i, j) of |X| (gamma_n |R^| + e), the bound of
// |X R - Z| before its last rounding up.
double product_error_term(double x_ik, double gamma, double residual_kj, double error_kj) {
  return std::fabs(x_ik) * (gamma * std::fabs(residual_kj) + error_kj);
}

// Row i of the bound of |X R - Z| before its last rounding up, summed in
// the order of k.
void error_row(const Square& x, const Square& residual, const Square& residual_error, int n, int i,
               double* error) {
  const double gamma = inner_product_gamma(n);
  for (int j = 0; j < n; ++j) {
    error[j] = 0.0;
  }
  for (int k = 0; k < n; ++k) {
    const double x_ik = x[i][k];
    for (int j = 0; j < n; ++j) {
      error[j] += product_error_term(x_ik, gamma, residual[k][j], residual_error[k][j]);
    }
  }
}

// The centre X - Z of one element, exactly, as a sum.
void centre(double x, double z, double& hi, double& lo) { two_sum(x, -z, hi, lo); }

// What the unscaled second-order bound takes of row i, from Z's row and
// the row of the bound of |X R - Z|: the row's largest bound of |X R| and
// its bounds of |R|, added to `column_sums`. False where one is not finite.
bool measure_row(const Square& residual, const Square& residual_error, const double* z,
                 const double* error, int n, int i, double* column_sums, double& largest) {
  bool finite = true;
  largest = 0.0;
  for (int j = 0; j < n; ++j) {
    const double product_bound = (std::fabs(z[j]) + error[j] * kUp) * kUp;          // of |X R|
    const double bound = (std::fabs(residual[i][j]) + residual_error[i][j]) * kUp;  // of |R|
    column_sums[j] += bound;
    largest = product_bound > largest ? product_bound : largest;
    finite = finite && std::isfinite(product_bound) && std::isfinite(bound);
  }
  return finite;
}

MATINV_AVX2_CLONE
bool enclose_right(const Square& x, const Square& residual, const Square& residual_error,
                   const Square& z, int n, Scaling scaling, InverseEnclosure& enclosure) {
  // Unscaled, the second-order bound needs only the column sums of the
  // bound of |R| and the row maxima of the bound of |X R|.
  alignas(64) double column_sums[MAX_DIM] = {};
  alignas(64) double row_largest[MAX_DIM];
  bool finite = true;
  for (int i = 0; i < n; ++i) {
    alignas(64) double error[MAX_DIM];
    error_row(x, residual, residual_error, n, i, error);
    finite =
        measure_row(residual, residual_error, z[i], error, n, i, column_sums, row_largest[i]) &&
        finite;
    for (int j = 0; j < n; ++j) {
      // The radius holds the bound of |X R - Z| until the last term joins it.
      enclosure.radius[i][j] = error[j] * kUp;
      centre(x[i][j], z[i][j], enclosure.hi[i][j], enclosure.lo[i][j]);
    }
  }
  if (!finite) {
    return false;
  }
  SecondOrder plain;
  for (int j = 0; j < n; ++j) {
    plain.weights[j] = 1.0;
  }
  finish_second_order(column_sums, row_largest, n, plain);
  SecondOrder scaled;
  if (scaling == Scaling::kBest) {
    scaled_second_order(residual, residual_error, z, enclosure.radius, n, scaled);
  }
  if (!plain.proves && !scaled.proves) {
    return false;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double term = !plain.proves                          ? scaled.term(i, j)
                          : !scaled.proves                       ? plain.term(i, j)
                          : scaled.term(i, j) < plain.term(i, j) ? scaled.term(i, j)
                                                                 : plain.term(i, j);
      enclosure.radius[i][j] = (enclosure.radius[i][j] + term) * kUp;
    }
  }
  return true;
}

// The left side as the right one transposed: fl(L^ X) transposed is
// fl(X^T L^T), the same products in the same order. Its own function, so
// that the right side's callers do not carry its squares: the stack's clash
// protection touches every page of a frame, and a fresh page costs more
// than much arithmetic.
[[gnu::noinline]] bool enclose_left(const Square& x, const Square& residual,
                                    const Square& residual_error, const Square& product, int n,
                                    Scaling scaling, InverseEnclosure& enclosure) {
  alignas(64) Square x_t;
  alignas(64) Square residual_t;
  alignas(64) Square error_t;
  alignas(64) Square product_t;
  transpose(x, x_t, n);
  transpose(residual, residual_t, n);
  transpose(residual_error, error_t, n);
  transpose(product, product_t, n);
  InverseEnclosure transposed;
  const bool proved = enclose_right(x_t, residual_t, error_t, product_t, n, scaling, transposed);
  transpose(transposed.hi, enclosure.hi, n);
  transpose(transposed.lo, enclosure.lo, n);
  transpose(transposed.radius, enclosure.radius, n);
  return proved;
}

}  // namespace

void residual_product(const Square& x, const Square& residual, int n, ResidualSide side,
                      Square& product) {
  const bool right = side == ResidualSide::kRight;
  for (int i = 0; i < n; ++i) {
    product_row(right ? x : residual, right ? residual : x, n, i, product[i]);
  }
}

bool enclose_inverse(const Square& x, const Square& residual, const Square& residual_error,
                     const Square& product, int n, ResidualSide side, InverseEnclosure& enclosure,
                     Scaling scaling) {
  bool proved = false;
  if (side == ResidualSide::kRight) {
    proved = enclose_right(x, residual, residual_error, product, n, scaling, enclosure);
  } else {
    proved = enclose_left(x, residual, residual_error, product, n, scaling, enclosure);
  }
  if (!proved) {
    set_all(enclosure.radius, n, kInfinity);
  }
  return proved;
}

double relative_error_bound(const Matrix& x, const InverseEnclosure& enclosure, int n) {
  if (n <= 0) {
    return 0.0;
  }
  double error = 0.0;  // of ||X - T^-1||_1
  double x_norm = 0.0;
  for (int j = 0; j < n; ++j) {
    double column = 0.0;
    double x_column = 0.0;
    for (int i = 0; i < n; ++i) {
      const double value = static_cast<double>(x[i][j]);
      column += (std::fabs(value - enclosure.hi[i][j]) + std::fabs(enclosure.lo[i][j])) * kUp +
                enclosure.radius[i][j];
      x_column += std::fabs(value);
    }
    error = column > error || std::isnan(column) ? column : error;
    x_norm = x_column > x_norm ? x_column : x_norm;
  }
  error *= kUp;
  const double inverse_norm_below = (x_norm * kDown - error) * kDown;
  if (!(inverse_norm_below > 0.0) || !std::isfinite(error)) {
    return kInfinity;
  }
  return error / inverse_norm_below * kUp;
}
