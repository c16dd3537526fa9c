// The proved bound of an inverse's error, against the exact inverse of the
// matrix as stored.

#include "error_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "exact_inverse.h"
#include "test_matrices.h"

namespace {

// The exact inverse of `rows` (n <= 4): the floats times a power of two
// are integers, which 128-bit integers hold with their adjugate.
Exact exact_inverse_of_floats(const Rows& rows) {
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
  Integers integers(n, std::vector<Int128>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const double scaled = std::ldexp(static_cast<double>(rows[i][j]), scale);
      EXPECT_LT(std::fabs(scaled), n <= 3 ? 0x1p38 : 0x1p30) << "too wide for 128 bits";
      integers[i][j] = static_cast<Int128>(scaled);
    }
  }
  return exact_inverse(integers, std::ldexp(1.0L, -scale));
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
    const double error = relative_error(inverse, exact_inverse_of_floats(c.a));
    // Each side's bound encloses the error, and the smaller is the error
    // itself, give or take the roundings it accounts.
    for (const ResidualSide side : {ResidualSide::kRight, ResidualSide::kLeft}) {
      EXPECT_GE(residual_error_bound(a, inverse, n, nullptr, side), error);
    }
    const double bound = inverse_error_bound(a, inverse, n);
    EXPECT_GE(bound, error);
    EXPECT_LE(bound, 1.5 * error + 1e-13);
  }
}

// Fills `a` from `rows`, inverts it into `inverse`, and returns n.
int invert(const Rows& rows, Matrix& a, Matrix& inverse) {
  const auto n = static_cast<int>(rows.size());
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      a[i][j] = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }
  }
  Matrix work{};
  copy_matrix(a, work, n);
  EXPECT_TRUE(inverse_matrix(work, inverse, n));
  return n;
}

TEST(InverseErrorBoundTest, GivesTheSameBitsInEveryBuild) {
  // Any change to the bound's arithmetic (a term dropped, a factor changed)
  // shows here; the proof itself is checked against exact inverses above.
  struct Case {
    std::string name;
    Rows a;
    double right;  // from A X - I
    double left;   // from X A - I
  };
  const std::vector<Case> cases = {
      {"documented example", {{4, 7}, {2, 6}}, 0x1.a2e8c5bc8c51cp-26, 0x1.a2e8c899a3ba7p-26},
      {"Hilbert of order 4", hilbert(4), 0x1.e23fbe6c25f25p-18, 0x1.e2553443b816fp-18},
      {"inaccurate",
       {{0.0122111719F, -0.0509612635F, -0.0996884927F},
        {-0.0614075996F, 0.27431196F, 0.534850717F},
        {0.0804123282F, -0.35806489F, -0.698252678F}},
       0x1.c81207d3c7a2ap-6,
       0x1.c6f6fee7f9c0bp-6},
      // Far above 100 %.
      {"no digit right",
       {{0.241877362F, 0.220334977F}, {-0.157019898F, -0.143035188F}},
       0x1.30703fff775e6p+9,
       0x1.0c9a22f5852b4p+2},
      // Graded: only the left residual proves a bound.
      {"graded",
       {{0.000297195278F, 0.000992864254F, -0.000935978605F},
        {-9.59608468e-25F, -1.99042746e-25F, -6.12857557e-25F},
        {-1.25337308e+17F, -3.22200909e+16F, 2.71396664e+17F}},
       std::numeric_limits<double>::infinity(),
       0x1.a4f9146981b7ap-26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix a{};
    Matrix inverse{};
    const int n = invert(c.a, a, inverse);
    EXPECT_EQ(residual_error_bound(a, inverse, n, nullptr, ResidualSide::kRight), c.right);
    EXPECT_EQ(residual_error_bound(a, inverse, n, nullptr, ResidualSide::kLeft), c.left);
    EXPECT_EQ(inverse_error_bound(a, inverse, n), std::min(c.right, c.left));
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
  // A value that is not finite, alone or among others: no maximum loses it.
  Matrix one = {{2}};
  Matrix not_finite = {{std::numeric_limits<float>::quiet_NaN()}};
  EXPECT_EQ(inverse_error_bound(one, not_finite, 1), kNoBound);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Matrix two = {{1, 2}, {3, 4}};
  Matrix two_inverse = {{-2, 1}, {1.5F, -0.5F}};
  Matrix nan_inverse = {{-2, 1}, {1.5F, nan}};
  Matrix nan_two = {{1, 2}, {3, nan}};
  for (const ResidualSide side : {ResidualSide::kRight, ResidualSide::kLeft}) {
    EXPECT_EQ(residual_error_bound(two, nan_inverse, 2, nullptr, side), kNoBound);
    EXPECT_EQ(residual_error_bound(nan_two, two_inverse, 2, nullptr, side), kNoBound);
  }
}

// The rows of the cases of the enclosures' tests.
struct EnclosureCase {
  std::string name;
  Rows a;
};

const std::vector<EnclosureCase>& enclosure_cases() {
  static const std::vector<EnclosureCase> cases = {
      {"documented example", {{4, 7}, {2, 6}}},
      {"Hilbert of order 4", hilbert(4)},
      {"inaccurate",
       {{0.0122111719F, -0.0509612635F, -0.0996884927F},
        {-0.0614075996F, 0.27431196F, 0.534850717F},
        {0.0804123282F, -0.35806489F, -0.698252678F}}},
      {"no digit right", {{0.241877362F, 0.220334977F}, {-0.157019898F, -0.143035188F}}},
      // Graded: its residuals prove something only under scaling.
      {"graded",
       {{0.000297195278F, 0.000992864254F, -0.000935978605F},
        {-9.59608468e-25F, -1.99042746e-25F, -6.12857557e-25F},
        {-1.25337308e+17F, -3.22200909e+16F, 2.71396664e+17F}}},
  };
  return cases;
}

// Whether every element of `exact` lies within the enclosure, allowing for
// long double's own rounding of the exact inverse.
testing::AssertionResult encloses(const InverseEnclosure& enclosure, const Exact& exact) {
  const std::size_t n = exact.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const long double centre = static_cast<long double>(enclosure.hi[i][j]) +
                                 static_cast<long double>(enclosure.lo[i][j]);
      const long double distance = std::fabs(exact[i][j] - centre);
      if (distance >
          static_cast<long double>(enclosure.radius[i][j]) + std::fabs(exact[i][j]) * 0x1p-62L) {
        return testing::AssertionFailure()
               << "element " << i + 1 << "," << j + 1 << " is " << static_cast<double>(distance)
               << " from the centre, radius " << enclosure.radius[i][j];
      }
    }
  }
  return testing::AssertionSuccess();
}

TEST(InverseEnclosureTest, EnclosesEveryElementOfTheExactInverse) {
  for (const EnclosureCase& c : enclosure_cases()) {
    SCOPED_TRACE(c.name);
    if (c.name == "graded") {
      continue;  // too wide for the exact inverse in 128-bit integers
    }
    Matrix a{};
    Matrix inverse{};
    const int n = invert(c.a, a, inverse);
    const Exact exact = exact_inverse_of_floats(c.a);
    // Scaled, as when both residuals are proved, and unscaled, as the
    // right residual alone is first.
    for (const Scaling scaling : {Scaling::kBest, Scaling::kUnscaled}) {
      auto proof = std::make_unique<InverseProof>();
      prove_inverse(a, inverse, n, nullptr, *proof, scaling);
      EXPECT_TRUE(encloses(proof->enclosure[0], exact)) << "right";
      EXPECT_TRUE(encloses(proof->enclosure[1], exact)) << "left";
      // A bound from the enclosure is no smaller than the error.
      EXPECT_GE(relative_error_bound(inverse, proof->enclosure[0], n),
                relative_error(inverse, exact));
    }
  }
}

TEST(InverseEnclosureTest, GivesTheSameBitsInEveryBuild) {
  // Any change to the enclosures' arithmetic shows here: the radius of
  // element (1,1) from each residual of the float inverse.
  struct Pinned {
    double right;
    double left;
  };
  const std::vector<Pinned> pinned = {
      {0x1.8e14808e6d13dp-48, 0x1.a0a3e39ac1e3ap-47},
      {0x1.c6a9065e1b1ffp-30, 0x1.d618967e2c02cp-26},
      {0x1.9dd19fdc64007p+5, 0x1.9f6af04f37deep+5},
      {0x1.1810b38482e85p+24, 0x1.cc12e12184429p+23},
      {0x1.4f58163b749a5p-31, 0x1.26d5e2c66ef37p-26},
  };
  for (std::size_t k = 0; k < pinned.size(); ++k) {
    const EnclosureCase& c = enclosure_cases()[k];
    SCOPED_TRACE(c.name);
    Matrix a{};
    Matrix inverse{};
    const int n = invert(c.a, a, inverse);
    auto proof = std::make_unique<InverseProof>();
    prove_inverse(a, inverse, n, nullptr, *proof);
    EXPECT_EQ(proof->enclosure[0].radius[0][0], pinned[k].right);
    EXPECT_EQ(proof->enclosure[1].radius[0][0], pinned[k].left);
  }
}

}  // namespace
