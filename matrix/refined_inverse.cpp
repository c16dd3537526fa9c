#include "refined_inverse.h"

#include <cmath>
#include <limits>
#include <utility>

#include "avx2_clone.h"

// The residual R = T Y - I, T = A + D, is summed from terms that are exact
// or nearly so:
//   - a * y, float times double, is split exactly into a * y_high + a * y_low
//     by Veltkamp's split of y into two halves of at most 26 bits, each of
//     whose products with a float's 24 bits is exact in double;
//   - d * y and d_low * y are rounded, off by at most u |fl(d y)| each, and
//     D itself is d + d_low within the typed matrix's fine error;
//   - the terms are summed by Knuth's TwoSum into s, exactly, with the
//     errors gathered in c, whose own roundings are at most u |c| each
//     (Ogita, Rump and Oishi's Sum2), and R^ = fl(s + c) is off by u |R^|.
// So |R - R^| <= 2u (sum |c| + |R^| + sum |fl(d y)|) + fine error |Y|,
// plus 2^-1000 for what products below double's normal range lose; kUp, at
// the end, covers the roundings of that sum of nonnegative terms. Y itself
// need not be accurate for the proof, only for its sharpness.
// Compiled without contraction into fused multiply-adds, which would break
// the exact sums and splits.

namespace {

constexpr double kUp = 1.0 + 0x1p-40;
constexpr double kUnit = 0x1p-52;  // 2u
constexpr double kUnderflowSlack = 0x1p-1000;
// Beyond this, a split could overflow.
constexpr double kLargest = 0x1p900;
constexpr int kRefinements = 2;

struct Split {
  double high;
  double low;
};

// Veltkamp's split: high + low == value exactly, each of at most 26 bits.
Split split(double value) {
  const double scaled = value * 134217729.0;  // 2^27 + 1
  const double high = scaled - (scaled - value);
  return {high, value - high};
}

// Adds `term` to the exact sum s, gathering the error in c (TwoSum).
struct Sum {
  double s = 0.0;
  double c = 0.0;
  double c_magnitudes = 0.0;

  void add(double term) {
    const double sum = s + term;
    const double back = sum - s;
    const double error = (s - (sum - back)) + (term - back);
    s = sum;
    c += error;
    c_magnitudes += std::fabs(c);
  }
};

// The matrix as typed in double, T~ = A + d + d_low, for the elimination.
void typed_in_double(const Matrix& a, int n, const FineMatrixDeviation* typed, Square& t) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      t[i][j] = static_cast<double>(a[i][j]);
      if (typed != nullptr) {
        t[i][j] += typed->difference[i][j] + typed->difference_low[i][j];
      }
    }
  }
}

// Inverts `t` by Gauss-Jordan elimination with partial pivoting in double;
// false where a column has no nonzero pivot or a value is not finite.
bool invert_in_double(Square& t, int n, Square& y) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      y[i][j] = i == j ? 1.0 : 0.0;
    }
  }
  for (int k = 0; k < n; ++k) {
    // Find the pivot.
    int pivot_row = k;
    for (int i = k + 1; i < n; ++i) {
      pivot_row = std::fabs(t[i][k]) > std::fabs(t[pivot_row][k]) ? i : pivot_row;
    }
    const double pivot = t[pivot_row][k];
    if (!(pivot != 0.0) || !std::isfinite(pivot)) {
      return false;
    }
    // Exchange, normalise, eliminate.
    for (int j = 0; j < n; ++j) {
      std::swap(t[k][j], t[pivot_row][j]);
      std::swap(y[k][j], y[pivot_row][j]);
    }
    for (int j = 0; j < n; ++j) {
      t[k][j] /= pivot;
      y[k][j] /= pivot;
    }
    for (int i = 0; i < n; ++i) {
      const double factor = t[i][k];
      if (i == k || factor == 0.0) {
        continue;
      }
      for (int j = 0; j < n; ++j) {
        t[i][j] -= factor * t[k][j];
        y[i][j] -= factor * y[k][j];
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (!(std::fabs(y[i][j]) < kLargest)) {
        return false;
      }
    }
  }
  return true;
}

// Sets `value` to R^ = fl(T Y - I) and `error` to a bound of |R - R^|.
MATINV_AVX2_CLONE
void accurate_residual(const Matrix& a, int n, const FineMatrixDeviation* typed, const Square& y,
                       Square& value, Square& error) {
  alignas(64) Split halves[MAX_DIM][MAX_DIM];
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < n; ++j) {
      halves[k][j] = split(y[k][j]);
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      Sum sum;
      sum.add(i == j ? -1.0 : 0.0);
      double rounded = 0.0;      // sum of |fl(d y)|
      double typed_error = 0.0;  // fine error |Y|
      for (int k = 0; k < n; ++k) {
        const double a_ik = static_cast<double>(a[i][k]);
        sum.add(a_ik * halves[k][j].high);
        sum.add(a_ik * halves[k][j].low);
        if (typed != nullptr) {
          const double product = typed->difference[i][k] * y[k][j];
          const double product_low = typed->difference_low[i][k] * y[k][j];
          sum.add(product);
          sum.add(product_low);
          rounded += std::fabs(product) + std::fabs(product_low);
          typed_error += typed->fine_error[i][k] * std::fabs(y[k][j]);
        }
      }
      value[i][j] = sum.s + sum.c;
      error[i][j] = (kUnit * (sum.c_magnitudes + std::fabs(value[i][j]) + rounded) + typed_error +
                     kUnderflowSlack) *
                    kUp;
    }
  }
}

bool prove_nothing(int n, InverseEnclosure& enclosure) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      enclosure.radius[i][j] = std::numeric_limits<double>::infinity();
    }
  }
  return false;
}

}  // namespace

bool enclose_refined_inverse(const Matrix& a, int n, const FineMatrixDeviation* typed,
                             InverseEnclosure& enclosure, Square* refined) {
  typed = typed != nullptr && typed->any_inexact ? typed : nullptr;
  alignas(64) Square t;
  alignas(64) Square y;
  typed_in_double(a, n, typed, t);
  if (!invert_in_double(t, n, y)) {
    return prove_nothing(n, enclosure);
  }
  alignas(64) Square residual;
  alignas(64) Square residual_error;
  for (int step = 0; step < kRefinements; ++step) {
    // Y := Y - Y R^, in double.
    accurate_residual(a, n, typed, y, residual, residual_error);
    alignas(64) Square correction;
    residual_product(y, residual, n, ResidualSide::kRight, correction);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        y[i][j] -= correction[i][j];
        if (!(std::fabs(y[i][j]) < kLargest)) {
          return prove_nothing(n, enclosure);
        }
      }
    }
  }
  accurate_residual(a, n, typed, y, residual, residual_error);
  if (refined != nullptr) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        (*refined)[i][j] = y[i][j];
      }
    }
  }
  alignas(64) Square product;
  residual_product(y, residual, n, ResidualSide::kRight, product);
  return enclose_inverse(y, residual, residual_error, product, n, ResidualSide::kRight, enclosure);
}
