// The arithmetic that checks an inverse: the product of A with it, and the
// norms behind the condition estimate.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "matrix.h"

namespace {

using Bits = std::vector<std::vector<std::uint32_t>>;

// A matrix of dimension rows.size(), from the bit patterns of its elements.
void load(Matrix& m, const Bits& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
      m[i][j] = std::bit_cast<float>(rows[i][j]);
    }
  }
}

TEST(MultiplyTest, RoundsTheRunningSumAfterEveryTerm) {
  struct Case {
    std::string name;
    Bits a;
    Bits b;  // the inverse of a as inverse_matrix computes it
    Bits expected_product;
  };
  const std::vector<Case> cases = {
      // The tiny values off the diagonal are the rounding left by the sums.
      {"two by two",
       {{0xC0400000, 0x00000000}, {0xC0C00000, 0xC0A00000}},  // -3 0; -6 -5
       {{0xBEAAAAAB, 0xB1DDDDDE}, {0x3ECCCCCD, 0xBE4CCCCD}},
       {{0x3F800000, 0x32A66666}, {0xB3000000, 0x3F800000}}},
      {"three by three",
       {{0x00000000, 0x40000000, 0x3F800000},  // 0 2 1; 1 0 3; 2 1 0
        {0x3F800000, 0x00000000, 0x40400000},
        {0x40000000, 0x3F800000, 0x00000000}},
       {{0xBE6C4EC5, 0x3D9D89D9, 0x3EEC4EC5},
        {0x3EEC4EC5, 0xBE1D89D9, 0x3D9D89D9},
        {0x3D9D89D9, 0x3E9D89D9, 0xBE1D89D9}},
       {{0x3F800000, 0x00000000, 0x00000000},
        {0x32000000, 0x3F800000, 0xB2800000},
        {0x00000000, 0x00000000, 0x3F800000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix a{};
    Matrix b{};
    Matrix product;
    load(a, c.a);
    load(b, c.b);
    const auto n = static_cast<int>(c.a.size());
    multiply(a, b, product, n);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(product[i][j]),
                  c.expected_product[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
            << "product[" << i << "][" << j << "]";
      }
    }
  }
}

TEST(ConditionEstimateTest, MultipliesTheOneNormsOfAAndItsInverse) {
  Matrix a{};
  Matrix inverse{};
  load(a, {{0x00000000, 0x40000000, 0x3F800000},
           {0x3F800000, 0x00000000, 0x40400000},
           {0x40000000, 0x3F800000, 0x00000000}});
  load(inverse, {{0xBE6C4EC5, 0x3D9D89D9, 0x3EEC4EC5},
                 {0x3EEC4EC5, 0xBE1D89D9, 0x3D9D89D9},
                 {0x3D9D89D9, 0x3E9D89D9, 0xBE1D89D9}});
  // ||A||_1 = 4 (the third column); ||inverse||_1 is the first column's sum
  // of magnitudes, each widened to double and added in row order.
  EXPECT_EQ(norm_1(a, 3), 4.0);
  EXPECT_EQ(norm_1(inverse, 3), 0.7692307755351067);
  EXPECT_EQ(condition_estimate(a, inverse, 3), 3.0769231021404266);
}

TEST(MatrixNormTest, TakesTheLargestColumnSumAndKeepsNaN) {
  Matrix m{};
  m[0][0] = 1;
  m[0][1] = -2;
  m[1][0] = 3;
  m[1][1] = 4;
  m[5][5] = 100;  // outside the block
  EXPECT_EQ(norm_1(m, 2), 6.0);
  EXPECT_TRUE(all_finite(m, 2));
  m[0][0] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(norm_1(m, 2)));
  EXPECT_FALSE(all_finite(m, 2));
  EXPECT_EQ(norm_1(m, 0), 0.0);
}

}  // namespace
