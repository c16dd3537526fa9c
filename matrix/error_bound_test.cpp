// The proved bound of an inverse's error, against the exact inverse of the
// matrix as stored.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "matrix.h"
#include "test_matrices.h"

namespace {

__extension__ using Int128 = __int128;  // GCC and clang on 64-bit targets
using Exact = std::vector<std::vector<long double>>;

Int128 determinant(const std::vector<std::vector<Int128>>& m) {
  const std::size_t n = m.size();
  if (n == 1) {
    return m[0][0];
  }
  Int128 sum = 0;
  for (std::size_t j = 0; j < n; ++j) {
    std::vector<std::vector<Int128>> minor;
    for (std::size_t i = 1; i < n; ++i) {
      minor.emplace_back(m[i]);
      minor.back().erase(minor.back().begin() + static_cast<std::ptrdiff_t>(j));
    }
    sum += (j % 2 == 0 ? 1 : -1) * m[0][j] * determinant(minor);
  }
  return sum;
}

// The exact inverse of `rows` (n <= 4), to long double's precision: the
// floats times a power of two are integers, whose adjugate and determinant
// 128-bit integers hold exactly.
Exact exact_inverse(const Rows& rows) {
  const std::size_t n = rows.size();
  int scale = std::numeric_limits<int>::min();
  for (const auto& row : rows) {
    for (const float value : row) {
      int exponent = 0;
      std::frexp(value, &exponent);
      scale =
          value != 0.0F ? std::max(scale, std::numeric_limits<float>::digits - exponent) : scale;
    }
  }
  std::vector<std::vector<Int128>> integers(n, std::vector<Int128>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const double scaled = std::ldexp(static_cast<double>(rows[i][j]), scale);
      EXPECT_LT(std::fabs(scaled), n <= 3 ? 0x1p38 : 0x1p30) << "too wide for 128 bits";
      integers[i][j] = static_cast<Int128>(scaled);
    }
  }
  const Int128 det = determinant(integers);
  Exact inverse(n, std::vector<long double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      // inverse[i][j] = cofactor(j, i) / det, times the scale.
      std::vector<std::vector<Int128>> minor;
      for (std::size_t r = 0; r < n; ++r) {
        if (r != j) {
          minor.emplace_back(integers[r]);
          minor.back().erase(minor.back().begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
      const Int128 cofactor = ((i + j) % 2 == 0 ? 1 : -1) * (n == 1 ? 1 : determinant(minor));
      inverse[i][j] =
          std::ldexp(static_cast<long double>(cofactor) / static_cast<long double>(det), scale);
    }
  }
  return inverse;
}

long double norm_1(const Exact& m) {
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

TEST(InverseErrorBoundTest, EnclosesTheTrueErrorOfTheComputedInverse) {
  struct Case {
    std::string name;
    Rows a;
  };
  const std::vector<Case> cases = {
      // Integer matrices whose inverses are integers.
      {"two by two", {{2, 1}, {1, 1}}},
      {"three by three", {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}},
      {"Pascal of order 4", {{1, 1, 1, 1}, {1, 2, 3, 4}, {1, 3, 6, 10}, {1, 4, 10, 20}}},
      {"documented example", {{4, 7}, {2, 6}}},
      // Rounded to float on the way in: the bound speaks of the stored matrix.
      {"Hilbert of order 2", hilbert(2)},
      {"Hilbert of order 3", hilbert(3)},
      {"Hilbert of order 4", hilbert(4)},
      // Ill-conditioned, yet its inverse is within 6e-6.
      {"accurate despite its condition",
       {{4.03026388e-05F, 0.000361930492F}, {0.110608041F, 0.993864059F}}},
      // Its inverse is 2.6 % off.
      {"inaccurate",
       {{0.0122111719F, -0.0509612635F, -0.0996884927F},
        {-0.0614075996F, 0.27431196F, 0.534850717F},
        {0.0804123282F, -0.35806489F, -0.698252678F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<int>(c.a.size());
    Matrix a{};
    Matrix work{};
    Matrix inverse{};
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        a[i][j] = c.a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      }
    }
    copy_matrix(a, work, n);
    ASSERT_TRUE(inverse_matrix(work, inverse, n));
    const Exact exact = exact_inverse(c.a);
    Exact difference = exact;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const auto row = static_cast<std::size_t>(i);
        const auto column = static_cast<std::size_t>(j);
        difference[row][column] = static_cast<long double>(inverse[i][j]) - exact[row][column];
      }
    }
    const auto error = static_cast<double>(norm_1(difference) / norm_1(exact));
    const double bound = inverse_error_bound(a, inverse, n);
    EXPECT_GE(bound, error);
    // And it is the error itself, give or take the roundings it accounts.
    EXPECT_LE(bound, 1.5 * error + 1e-13);
  }
}

TEST(InverseErrorBoundTest, GivesNoBoundWhereNoneCanBeProved) {
  const double kNoBound = std::numeric_limits<double>::infinity();
  // Singular, but not in float: elimination finds a tiny pivot, and the
  // residual of the inverse it gives is far from small.
  Matrix a = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  Matrix work{};
  Matrix inverse{};
  copy_matrix(a, work, 3);
  ASSERT_TRUE(inverse_matrix(work, inverse, 3));
  EXPECT_EQ(inverse_error_bound(a, inverse, 3), kNoBound);
  // A value that is not finite.
  Matrix one = {{2}};
  Matrix not_finite = {{std::numeric_limits<float>::quiet_NaN()}};
  EXPECT_EQ(inverse_error_bound(one, not_finite, 1), kNoBound);
}

}  // namespace
