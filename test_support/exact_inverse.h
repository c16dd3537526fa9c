// Test helpers: exact inverses of small integer matrices in 128-bit integers.
#ifndef MATINV_TEST_SUPPORT_EXACT_INVERSE_H
#define MATINV_TEST_SUPPORT_EXACT_INVERSE_H

// Exact inverses of small matrices whose elements are integers times a
// common unit, from the adjugate and the determinant in 128-bit integers,
// to long double's precision; and the relative error of a computed inverse
// against them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "matrix.h"

__extension__ using Int128 = __int128;  // GCC and clang on 64-bit targets
using Integers = std::vector<std::vector<Int128>>;
using Exact = std::vector<std::vector<long double>>;

inline Int128 determinant(const Integers& m) {
  const std::size_t n = m.size();
  if (n == 1) {
    return m[0][0];
  }
  Int128 sum = 0;
  for (std::size_t j = 0; j < n; ++j) {
    Integers minor;
    for (std::size_t i = 1; i < n; ++i) {
      minor.emplace_back(m[i]);
      minor.back().erase(minor.back().begin() + static_cast<std::ptrdiff_t>(j));
    }
    sum += (j % 2 == 0 ? 1 : -1) * m[0][j] * determinant(minor);
  }
  return sum;
}

// Returns the cofactor of element (row, column) of `m`.
inline Int128 cofactor(const Integers& m, std::size_t row, std::size_t column) {
  const std::size_t n = m.size();
  if (n == 1) {
    return 1;
  }
  Integers minor;
  for (std::size_t r = 0; r < n; ++r) {
    if (r != row) {
      minor.emplace_back(m[r]);
      minor.back().erase(minor.back().begin() + static_cast<std::ptrdiff_t>(column));
    }
  }
  return ((row + column) % 2 == 0 ? 1 : -1) * determinant(minor);
}

// Returns the inverse of the matrix `integers` times `unit`.
inline Exact exact_inverse(const Integers& integers, long double unit) {
  const std::size_t n = integers.size();
  const Int128 det = determinant(integers);
  EXPECT_NE(det, 0) << "singular";
  Exact inverse(n, std::vector<long double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      // inverse[i][j] = cofactor(j, i) / det, over the unit.
      inverse[i][j] =
          static_cast<long double>(cofactor(integers, j, i)) / static_cast<long double>(det) / unit;
    }
  }
  return inverse;
}

// Returns the inverse of the matrix `integers` times 10^-decimals, each
// element rounded to thousandths, ties to even, exactly: from the adjugate
// and the determinant in 128-bit integers, which must not overflow.
inline std::vector<std::vector<std::int64_t>> exact_thousandths(const Integers& integers,
                                                                int decimals) {
  const std::size_t n = integers.size();
  const Int128 det = determinant(integers);
  Int128 scale = 1000;
  for (int i = 0; i < decimals; ++i) {
    scale *= 10;
  }
  std::vector<std::vector<std::int64_t>> result(n, std::vector<std::int64_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      // cofactor(j, i) * scale / det, rounded to nearest, ties to even.
      Int128 numerator = cofactor(integers, j, i) * scale;
      Int128 denominator = det;
      if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
      }
      Int128 quotient = numerator / denominator;
      Int128 remainder = numerator % denominator;
      if (remainder < 0) {
        --quotient;
        remainder += denominator;
      }
      if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) {
        ++quotient;
      }
      result[i][j] = static_cast<std::int64_t>(quotient);
    }
  }
  return result;
}

inline long double norm_1(const Exact& m) {
  long double largest = 0.0L;
  for (std::size_t j = 0; j < m.size(); ++j) {
    long double column = 0.0L;
    for (const auto& row : m) {
      column += std::fabs(row[j]);
    }
    largest = std::max(largest, column);
  }
  return largest;
}

// Returns ||inverse - exact||_1 / ||exact||_1.
inline double relative_error(const Matrix& inverse, const Exact& exact) {
  Exact difference = exact;
  for (std::size_t i = 0; i < exact.size(); ++i) {
    for (std::size_t j = 0; j < exact.size(); ++j) {
      const auto row = static_cast<int>(i);
      const auto column = static_cast<int>(j);
      difference[i][j] = static_cast<long double>(inverse[row][column]) - exact[i][j];
    }
  }
  return static_cast<double>(norm_1(difference) / norm_1(exact));
}

#endif  // MATINV_TEST_SUPPORT_EXACT_INVERSE_H
