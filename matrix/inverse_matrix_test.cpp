// Tests of the inversion, the check product, the norms and the bounds.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "matrix.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Fills the elements outside the used block, to show that nothing reads or
// writes them.
constexpr std::uint32_t kUnusedBits = 0x7FC0DEADU;

using Rows = std::vector<std::vector<float>>;

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

void fill_unused(Matrix& m) {
  for (auto& row : m) {
    for (float& element : row) {
      element = from_bits(kUnusedBits);
    }
  }
}

// A work matrix holding `rows` in its leading block and the marker elsewhere.
struct Pair {
  explicit Pair(const Rows& rows) : n(static_cast<int>(rows.size())) {
    fill_unused(work);
    fill_unused(inverse);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        work[i][j] = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      }
    }
  }
  int n;
  Matrix work;
  Matrix inverse;
};

testing::AssertionResult UnusedUntouched(const Matrix& m, int n) {
  for (int i = 0; i < MAX_DIM; ++i) {
    for (int j = 0; j < MAX_DIM; ++j) {
      if ((i >= n || j >= n) && bits_of(m[i][j]) != kUnusedBits) {
        return testing::AssertionFailure() << "element [" << i << "][" << j << "] was written";
      }
    }
  }
  return testing::AssertionSuccess();
}

// Exactly the identity, zeros of either sign allowed.
testing::AssertionResult IsIdentity(const Matrix& m, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const float expected = i == j ? 1.0F : 0.0F;
      if (m[i][j] != expected) {
        return testing::AssertionFailure() << "element [" << i << "][" << j << "] is " << m[i][j];
      }
    }
  }
  return testing::AssertionSuccess();
}

TEST(InverseMatrixTest, GivesExactBitPatterns) {
  struct Case {
    std::string name;
    Rows matrix;
    std::vector<std::uint32_t> inverse_bits;  // row-major
  };
  const std::vector<Case> cases = {
      // 1/4 is exact.
      {"one by one", {{4}}, {0x3E800000}},
      // No exchange: 4 wins over 2.
      {"two by two", {{4, 7}, {2, 6}}, {0x3F19999A, 0xBF333333, 0xBE4CCCCD, 0x3ECCCCCD}},
      // Exchanges in columns 0 and 1, none in column 2.
      {"three by three",
       {{0, 2, 1}, {1, 0, 3}, {2, 1, 0}},
       {0xBE6C4EC5, 0x3D9D89D9, 0x3EEC4EC5, 0x3EEC4EC5, 0xBE1D89D9, 0x3D9D89D9, 0x3D9D89D9,
        0x3E9D89D9, 0xBE1D89D9}},
      // The tiny negative 0xB1DDDDDE shows that the product and difference are
      // formed in double; rounding the product to float first would give +0.
      {"double evaluation", {{-3, 0}, {-6, -5}}, {0xBEAAAAAB, 0xB1DDDDDE, 0x3ECCCCCD, 0xBE4CCCCD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair(c.matrix);
    ASSERT_TRUE(inverse_matrix(pair.work, pair.inverse, pair.n));
    for (int i = 0; i < pair.n; ++i) {
      for (int j = 0; j < pair.n; ++j) {
        EXPECT_EQ(bits_of(pair.inverse[i][j]),
                  c.inverse_bits[static_cast<std::size_t>(i * pair.n + j)])
            << "inverse[" << i << "][" << j << "]";
      }
    }
    EXPECT_TRUE(IsIdentity(pair.work, pair.n));
    EXPECT_TRUE(UnusedUntouched(pair.work, pair.n));
    EXPECT_TRUE(UnusedUntouched(pair.inverse, pair.n));
  }
}

TEST(InverseMatrixTest, NonPositiveDimensionWritesNothing) {
  for (const int n : {0, -1, -20}) {
    SCOPED_TRACE(n);
    Pair pair({});
    EXPECT_TRUE(inverse_matrix(pair.work, pair.inverse, n));
    EXPECT_TRUE(UnusedUntouched(pair.work, 0));
    EXPECT_TRUE(UnusedUntouched(pair.inverse, 0));
  }
}

TEST(InverseMatrixTest, PivotSearchFollowsTheComparisonRule) {
  struct Case {
    std::string name;
    std::vector<float> column;
    int expected_row;
  };
  const std::vector<Case> cases = {
      {"equal magnitudes keep the upper row", {2, -2}, 0},
      {"one and minus one", {1, -1}, 0},
      {"largest magnitude wins", {1, 3, -5, 4}, 2},
      {"zero is never chosen", {0, -0.0F, 7}, 2},
      {"all zeros choose nothing", {0, -0.0F, 0}, -1},
      {"a NaN is chosen, then the next candidate", {1, kNaN, 2}, 2},
      {"after a NaN, comparison resumes", {1, kNaN, 5, 2}, 2},
      {"a trailing NaN is chosen", {1, kNaN}, 1},
      {"the first infinity wins", {-kInf, 4, kInf}, 0},
      {"a NaN displaces an infinity", {kInf, kNaN}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix work;
    fill_unused(work);
    const int n = static_cast<int>(c.column.size());
    for (int i = 0; i < n; ++i) {
      work[i][0] = c.column[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(find_pivot_row(work, 0, n), c.expected_row);
  }
  // The search starts at row k: rows above it are never candidates.
  Pair pair({{9, 0}, {0, 3}});
  EXPECT_EQ(find_pivot_row(pair.work, 1, 2), 1);
}

TEST(InverseMatrixTest, ReportsSingularMatrices) {
  const std::vector<std::pair<std::string, Rows>> cases = {
      {"zero matrix", {{0, 0}, {0, 0}}},
      {"rank one", {{1, 2}, {2, 4}}},
      {"first column zero", {{0, 1, 2}, {0, 3, 4}, {0, 5, 7}}},
      {"middle column zero", {{1, 0, 2}, {3, 0, 4}, {5, 0, 7}}},
      {"last column zero", {{1, 2, 0}, {3, 4, 0}, {5, 7, 0}}},
      {"equal rows", {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}},
  };
  for (const auto& [name, rows] : cases) {
    SCOPED_TRACE(name);
    Pair pair(rows);
    EXPECT_FALSE(inverse_matrix(pair.work, pair.inverse, pair.n));
    EXPECT_TRUE(UnusedUntouched(pair.work, pair.n));
    EXPECT_TRUE(UnusedUntouched(pair.inverse, pair.n));
  }
}

TEST(InverseMatrixTest, NonFiniteInputFlowsThroughAsNumbers) {
  // An infinite pivot divides itself into a NaN; the matrix is not singular.
  Pair pair({{kInf, 0}, {0, 1}});
  EXPECT_TRUE(inverse_matrix(pair.work, pair.inverse, pair.n));
  EXPECT_TRUE(std::isnan(pair.work[0][0]));
  EXPECT_EQ(pair.inverse[1][1], 1.0F);
}

TEST(InverseMatrixTest, ExchangeCarriesTheColumnsLeftOfThePivot) {
  // Column 1 chooses row 2, whose inverse entries left of column 1 were built
  // in column 0; the result is still the exact permutation inverse.
  Pair pair({{1, 0, 0}, {0, 0, 1}, {0, 1, 0}});
  ASSERT_TRUE(inverse_matrix(pair.work, pair.inverse, pair.n));
  const float expected[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(pair.inverse[i][j], expected[i][j]) << "[" << i << "][" << j << "]";
    }
  }
}

// Scaled residual ||I - A*Ainv||_1 / (n * ||A||_1 * ||Ainv||_1 * eps), the
// usual measure of a computed inverse; small values mean a sound result.
testing::AssertionResult ResidualIsSmall(const Rows& a, const Matrix& inverse, double limit) {
  const int n = static_cast<int>(a.size());
  const auto at = [&](int i, int j) {
    return static_cast<double>(a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
  };
  double norm_residual = 0;
  double norm_a = 0;
  double norm_inverse = 0;
  for (int j = 0; j < n; ++j) {
    double residual_column = 0;
    double a_column = 0;
    double inverse_column = 0;
    for (int i = 0; i < n; ++i) {
      double product = 0;
      for (int k = 0; k < n; ++k) {
        product += at(i, k) * static_cast<double>(inverse[k][j]);
      }
      residual_column += std::abs((i == j ? 1.0 : 0.0) - product);
      a_column += std::abs(at(i, j));
      inverse_column += std::abs(static_cast<double>(inverse[i][j]));
    }
    norm_residual = std::max(norm_residual, residual_column);
    norm_a = std::max(norm_a, a_column);
    norm_inverse = std::max(norm_inverse, inverse_column);
  }
  const auto eps = static_cast<double>(std::numeric_limits<float>::epsilon());
  const double scaled = norm_residual / (n * norm_a * norm_inverse * eps);
  if (scaled < limit) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "scaled residual " << scaled << " exceeds " << limit;
}

TEST(InverseMatrixTest, InvertsRandomMatricesOfEverySize) {
  std::mt19937 generator(20261215);
  std::uniform_real_distribution<float> element(-10.0F, 10.0F);
  for (int n = 1; n <= MAX_DIM; ++n) {
    SCOPED_TRACE(n);
    Rows a(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(n)));
    for (auto& row : a) {
      for (float& value : row) {
        value = element(generator);
      }
    }
    Pair pair(a);
    ASSERT_TRUE(inverse_matrix(pair.work, pair.inverse, n));
    EXPECT_TRUE(ResidualIsSmall(a, pair.inverse, 30.0));
    EXPECT_TRUE(IsIdentity(pair.work, n));
    EXPECT_TRUE(UnusedUntouched(pair.inverse, n));
  }
}

}  // namespace

namespace {

// The algorithm in its plainest form, every row operation over all n columns
// of both matrices: the optimised routine must give the same bits.
bool plain_inverse(Matrix& work, Matrix& inverse, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      inverse[i][j] = i == j ? 1.0F : 0.0F;
    }
  }
  for (int k = 0; k < n; ++k) {
    // The pivot rule as stated: a candidate wins when it is not true that
    // best * best >= c * c, in double; so a NaN wins, and so does the next.
    int p = -1;
    double best = 0.0;
    for (int i = k; i < n; ++i) {
      const auto c = static_cast<double>(work[i][k]);
      if (!(best * best >= c * c)) {
        p = i;
        best = c;
      }
    }
    if (p < 0) {
      return false;
    }
    for (int j = 0; j < n; ++j) {
      std::swap(work[k][j], work[p][j]);
      std::swap(inverse[k][j], inverse[p][j]);
    }
    const auto pivot = static_cast<double>(work[k][k]);
    for (int j = 0; j < n; ++j) {
      work[k][j] = static_cast<float>(static_cast<double>(work[k][j]) / pivot);
      inverse[k][j] = static_cast<float>(static_cast<double>(inverse[k][j]) / pivot);
    }
    for (int i = 0; i < n; ++i) {
      if (i == k) {
        continue;
      }
      const auto factor = static_cast<double>(work[i][k]);
      for (int j = 0; j < n; ++j) {
        work[i][j] = static_cast<float>(static_cast<double>(work[i][j]) -
                                        factor * static_cast<double>(work[k][j]));
        inverse[i][j] = static_cast<float>(static_cast<double>(inverse[i][j]) -
                                           factor * static_cast<double>(inverse[k][j]));
      }
    }
  }
  return true;
}

// The same bits, or both NaN: which NaN an operation on two of them passes on
// depends on the order of operands the compiler picks.
testing::AssertionResult SameBits(float actual, float expected) {
  if (bits_of(actual) == bits_of(expected) || (std::isnan(actual) && std::isnan(expected))) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << std::hex << "0x" << bits_of(actual) << " instead of 0x" << bits_of(expected);
}

TEST(InverseMatrixTest, GivesTheBitsOfThePlainAlgorithm) {
  std::mt19937 generator(99);
  std::uniform_int_distribution<int> size(1, MAX_DIM);
  std::uniform_int_distribution<int> kind(0, 99);
  std::uniform_real_distribution<float> ordinary(-4.0F, 4.0F);
  // Mostly ordinary values; now and then a zero of either sign, a tiny or
  // huge value, an infinity or a NaN.
  const auto element = [&] {
    const int k = kind(generator);
    const float value = ordinary(generator);
    if (k < 88) {
      return value;
    }
    if (k < 91) {
      return k % 2 == 0 ? 0.0F : -0.0F;
    }
    if (k < 94) {
      return value * 1e-38F;
    }
    if (k < 97) {
      return value * 1e37F;
    }
    return k == 97 ? kInf : k == 98 ? -kInf : kNaN;
  };
  for (int trial = 0; trial < 3000; ++trial) {
    const int n = size(generator);
    Matrix work;
    Matrix plain_work;
    Matrix inverse;
    Matrix plain_inverse_result;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        work[i][j] = plain_work[i][j] = element();
      }
    }
    const bool inverted = inverse_matrix(work, inverse, n);
    ASSERT_EQ(inverted, plain_inverse(plain_work, plain_inverse_result, n)) << "trial " << trial;
    if (!inverted) {
      continue;
    }
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        ASSERT_TRUE(SameBits(inverse[i][j], plain_inverse_result[i][j]))
            << "trial " << trial << ", n " << n << ", inverse[" << i << "][" << j << "]";
      }
    }
  }
}

}  // namespace
