#include "rational_inverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exact_inverse.h"
#include "modular_arithmetic.h"

namespace {

std::string decimal(const BigInteger& value) {
  std::string text(value.decimal_length_bound() + 1, '\0');
  text.resize(value.write_decimal(text.data()));
  return text;
}

using Entries = ExactNumber[MAX_DIM][MAX_DIM];

// A matrix of numbers and its exact inverse, on the heap: in a test's frame
// they would make MinGW's GCC 12 fail on the frame's stack probes.
struct Solver {
  Entries entries{};
  ExactInverse inverse;
};

// Fills `entries` with integer elements times 10^-decimals.
void set_integers(const Integers& m, int decimals, std::vector<std::string>& keep,
                  Entries& entries) {
  keep.clear();
  keep.reserve(m.size() * m.size());
  for (std::size_t i = 0; i < m.size(); ++i) {
    for (std::size_t j = 0; j < m.size(); ++j) {
      const auto value = static_cast<std::int64_t>(m[i][j]);
      keep.push_back(std::to_string(value < 0 ? -value : value));
      ExactNumber& number = entries[i][j];
      number = {};
      number.text.digits = keep.back();
      number.text.two_power = -decimals;
      number.text.five_power = -decimals;
      number.text.negative = value < 0;
    }
  }
}

TEST(ModularArithmeticTest, TellsPrimesAsTrialDivisionDoes) {
  const auto by_trial = [](std::uint32_t candidate) {
    if (candidate < 2) {
      return false;
    }
    for (std::uint32_t d = 2; std::uint64_t{d} * d <= candidate; ++d) {
      if (candidate % d == 0) {
        return false;
      }
    }
    return true;
  };
  for (std::uint32_t candidate = 0; candidate < 3000; ++candidate) {
    ASSERT_EQ(is_prime(candidate), by_trial(candidate)) << candidate;
  }
  // Near 2^31, where the primes used are; and strong pseudoprimes to base 2.
  for (std::uint32_t candidate = (1U << 31) - 2000; candidate < (1U << 31); ++candidate) {
    ASSERT_EQ(is_prime(candidate), by_trial(candidate)) << candidate;
  }
  for (const std::uint32_t pseudoprime : {2047U, 3277U, 4033U, 4681U, 1373653U, 25326001U}) {
    EXPECT_FALSE(is_prime(pseudoprime)) << pseudoprime;
  }
  for (const std::uint32_t a : {1U, 2U, 12345U, 2147483646U}) {
    EXPECT_EQ(std::uint64_t{a} * inverse_modulo(a, 2147483647U) % 2147483647U, 1U) << a;
  }
  EXPECT_EQ(prime_below(1U << 31), 2147483647U);
  EXPECT_EQ(prime_below(2147483647U), 2147483629U);
}

TEST(ModularArithmeticTest, InvertsModuloAPrime) {
  const std::uint32_t p = 2147483629U;
  std::mt19937 generator(7);
  for (int n = 1; n <= MAX_DIM; n += 3) {
    SCOPED_TRACE(n);
    ResidueSquare m{};
    ResidueSquare inverse{};
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        // Zeros on the diagonal make it exchange rows.
        m[i][j] = i == j && n > 1 ? 0 : static_cast<std::uint32_t>(generator() % p);
        inverse[i][j] = m[i][j];
      }
    }
    ASSERT_NE(invert_modulo(inverse, n, p), 0U);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        std::uint64_t sum = 0;
        for (int k = 0; k < n; ++k) {
          sum = (sum + std::uint64_t{m[i][k]} * inverse[k][j]) % p;
        }
        ASSERT_EQ(sum, i == j ? 1U : 0U) << i << "," << j;
      }
    }
  }
  // Rows 1 and 2 equal: the determinant is 0 modulo any prime.
  ResidueSquare singular = {{1, 2, 3}, {4, 5, 6}, {4, 5, 6}};
  EXPECT_EQ(invert_modulo(singular, 3, p), 0U);
}

TEST(ExactInverseTest, RoundsQuotientsTiesToEven) {
  struct Case {
    std::int64_t numerator;
    std::int64_t denominator;
    std::int64_t rounded;
  };
  const Case cases[] = {
      {25, 2, 12},                // a tie: to the even neighbour
      {27, 2, 14},                // a tie the other way
      {-25, 2, -12},              // a negative tie
      {-27, 2, -14}, {26, 3, 9},  // nearest
      {-26, 3, -9},  {0, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
    EXPECT_EQ(decimal(round_quotient(BigInteger(c.numerator), BigInteger(c.denominator))),
              std::to_string(c.rounded));
  }
}

TEST(ExactInverseTest, ApproximatesQuotientsWithinTheirBound) {
  // Quotients of powers of two and three, far apart in size.
  for (int shift = -200; shift <= 200; shift += 25) {
    BigInteger numerator(1);
    BigInteger denominator(3);
    numerator.multiply_by_power_of_two(static_cast<std::uint64_t>(shift > 0 ? shift : 0));
    denominator.multiply_by_power_of_two(static_cast<std::uint64_t>(shift < 0 ? -shift : 0));
    const long double exact = std::ldexp(1.0L / 3.0L, shift);
    const auto got = static_cast<long double>(approximate_quotient(numerator, denominator));
    EXPECT_LE(std::fabs(got - exact) / exact, 0x1p-51L) << shift;
  }
}

TEST(ExactInverseTest, MatchesAdjugatesInIntegers) {
  // Rows: integer matrices times 10^-decimals, whose exact thousandths the
  // test helpers give in 128-bit integers.
  struct Case {
    const char* name;
    Integers m;
    int decimals;
  };
  const std::vector<Case> cases = {
      {"4 7 / 2 6", {{4, 7}, {2, 6}}, 0},
      {"1/80: a tie at 0.0125", {{80}}, 0},
      {"needs row exchanges", {{0, 2, 1}, {1, 0, 3}, {2, 1, 0}}, 0},
      {"two decimals", {{125, -300, 7}, {1, 1, -1}, {-250, 3, 99}}, 2},
      {"1 1 / 1 1.000000001", {{1000000000, 1000000000}, {1000000000, 1000000001}}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto solver = std::make_unique<Solver>();
    Entries& entries = solver->entries;
    std::vector<std::string> keep;
    set_integers(c.m, c.decimals, keep, entries);
    ExactInverse& inverse = solver->inverse;
    const auto n = static_cast<int>(c.m.size());
    ASSERT_EQ(inverse.compute(entries, n), ExactInverse::Outcome::kInvertible);
    const auto expected = exact_thousandths(c.m, c.decimals);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        BigInteger numerator;
        BigInteger denominator;
        inverse.element(i, j, numerator, denominator);
        numerator *= 1000U;
        EXPECT_EQ(
            decimal(round_quotient(numerator, denominator)),
            std::to_string(expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]))
            << i << "," << j;
        // A A^-1 = I, computed.
        inverse.product_with_inverse(i, j, numerator, denominator);
        EXPECT_EQ(decimal(numerator), i == j ? decimal(denominator) : "0");
      }
    }
  }
}

TEST(ExactInverseTest, TellsSingularFromNearlySingular) {
  auto solver = std::make_unique<Solver>();
  Entries& entries = solver->entries;
  std::vector<std::string> keep;
  ExactInverse& inverse = solver->inverse;
  set_integers({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0, keep, entries);
  EXPECT_EQ(inverse.compute(entries, 3), ExactInverse::Outcome::kSingular);
  // A zero row.
  set_integers({{1, 2}, {0, 0}}, 0, keep, entries);
  EXPECT_EQ(inverse.compute(entries, 2), ExactInverse::Outcome::kSingular);
  // Nearly singular: 1e-30 off.
  set_integers({{1, 2}, {2, 4}}, 0, keep, entries);
  std::string digits = "4" + std::string(29, '0') + "1";
  entries[1][1].text.digits = digits;
  entries[1][1].text.two_power = entries[1][1].text.five_power = -30;
  EXPECT_EQ(inverse.compute(entries, 2), ExactInverse::Outcome::kInvertible);
  BigInteger numerator;
  BigInteger denominator;
  inverse.element(0, 0, numerator, denominator);
  // (4 + 1e-30) / 1e-30, exactly.
  EXPECT_EQ(decimal(round_quotient(numerator, denominator)), digits);
}

TEST(ExactInverseTest, TakesFloatsAndLargeMatricesExactly) {
  // A random 20 x 20 of floats: A A^-1 = I exactly, from the adjugate.
  std::mt19937 generator(11);
  std::uniform_real_distribution<float> element(-1.0F, 1.0F);
  auto solver = std::make_unique<Solver>();
  Entries& entries = solver->entries;
  const int n = MAX_DIM;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      entries[i][j] = exact_float(element(generator) * 1e-20F);
    }
  }
  entries[0][0] = exact_float(0x1p-149F);  // the smallest subnormal
  ExactInverse& inverse = solver->inverse;
  ASSERT_EQ(inverse.compute(entries, n), ExactInverse::Outcome::kInvertible);
  for (int i = 0; i < n; i += 7) {
    for (int j = 0; j < n; j += 3) {
      BigInteger numerator;
      BigInteger denominator;
      inverse.product_with_inverse(i, j, numerator, denominator);
      ASSERT_EQ(decimal(numerator), i == j ? decimal(denominator) : "0") << i << "," << j;
    }
  }
}

TEST(ExactInverseTest, DeclinesWhatWouldTakeTooLong) {
  auto solver = std::make_unique<Solver>();
  Entries& entries = solver->entries;
  std::vector<std::string> keep;
  ExactInverse& inverse = solver->inverse;
  // Rows: an exponent beyond what can be computed with; numbers too long
  // for the budget at n = 20.
  set_integers({{1, 0}, {0, 1}}, 0, keep, entries);
  entries[0][0].text.two_power = entries[0][0].text.five_power = 99999999;
  EXPECT_EQ(inverse.compute(entries, 2), ExactInverse::Outcome::kDeclined);
  const std::string long_digits(200, '7');
  for (int i = 0; i < MAX_DIM; ++i) {
    for (int j = 0; j < MAX_DIM; ++j) {
      entries[i][j] = {};
      entries[i][j].text.digits = long_digits;
      entries[i][j].text.two_power = entries[i][j].text.five_power = -(i + j);
    }
  }
  EXPECT_EQ(inverse.compute(entries, MAX_DIM), ExactInverse::Outcome::kDeclined);
}

}  // namespace
