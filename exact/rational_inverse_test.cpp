// Tests of the exact inverse against a rational oracle, and of the modular arithmetic.
#include "rational_inverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "modular_arithmetic.h"
#include "prime_table.h"
#include "rational_oracle.h"
#include "text_value.h"

namespace {

std::string decimal(const BigInteger& value) {
  std::string text(value.decimal_length_bound() + 1, '\0');
  text.resize(value.write_decimal(text.data()));
  return text;
}

using Entries = ExactNumber[MAX_DIM][MAX_DIM];

TEST(ModularArithmeticTest, TableHoldsTheLargestPrimesBelowTwoToThe31) {
  const auto by_trial = [](std::uint32_t candidate) {
    if (candidate % 2 == 0) {
      return false;
    }
    for (std::uint32_t d = 3; std::uint64_t{d} * d <= candidate; d += 2) {
      if (candidate % d == 0) {
        return false;
      }
    }
    return true;
  };
  // Every number from the table's last to 2^31 is prime exactly where the
  // table, in descending order, holds it; and the last exceeds 2^30.99.
  std::size_t next = 0;
  for (std::uint32_t candidate = (1U << 31) - 1; candidate >= kPrimes[kPrimeCount - 1];
       --candidate) {
    const bool listed = next < kPrimeCount && kPrimes[next] == candidate;
    ASSERT_EQ(by_trial(candidate), listed) << candidate;
    next += listed ? 1 : 0;
  }
  EXPECT_EQ(next, kPrimeCount);
  EXPECT_GT(static_cast<double>(kPrimes[kPrimeCount - 1]), std::exp2(30.99));
  for (const std::uint32_t a : {1U, 2U, 12345U, 2147483646U}) {
    EXPECT_EQ(std::uint64_t{a} * reciprocal_modulo(a, 2147483647U) % 2147483647U, 1U) << a;
  }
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
    ASSERT_NE(invert_matrix_modulo(inverse, n, p), 0U);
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
  EXPECT_EQ(invert_matrix_modulo(singular, 3, p), 0U);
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

// A matrix typed as texts, read as the program reads them (its digits kept
// here), and its exact inverse; on the heap: in a test's frame they would
// make MinGW's GCC 12 fail on the frame's stack probes.
struct TypedSolver {
  Entries entries{};
  std::vector<std::string> digits;
  ExactInverse inverse;

  // Reads the n x n `texts`, in row order.
  void read(const std::vector<std::string>& texts, int n) {
    std::string joined;
    for (const std::string& text : texts) {
      joined += text + " ";
    }
    TextValueReader reader(joined);
    digits.assign(texts.size(), std::string());
    for (std::size_t k = 0; k < texts.size(); ++k) {
      digits[k].assign(texts[k].size() + 1, '\0');
      TextValue value;
      ASSERT_TRUE(reader.next(digits[k].data(), value)) << texts[k];
      entries[k / static_cast<std::size_t>(n)][k % static_cast<std::size_t>(n)] = {value, 0};
    }
  }
};

Rational rational_of(const BigInteger& numerator, const BigInteger& denominator) {
  return Rational(OracleInteger(decimal(numerator)), OracleInteger(decimal(denominator)));
}

// Checks every element of the inverse in lowest terms against the
// oracle's, which keeps its own so.
void expect_lowest_terms(const ExactInverse& inverse, const RationalMatrix& expected, int n) {
  struct Terms {
    BigInteger numerators[MAX_DIM][MAX_DIM];
    BigInteger denominators[MAX_DIM][MAX_DIM];
  };
  const auto terms = std::make_unique<Terms>();
  inverse.lowest_terms(terms->numerators, terms->denominators);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const Rational& value = expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      EXPECT_EQ(decimal(terms->numerators[i][j]), boost::multiprecision::numerator(value).str())
          << i << "," << j;
      EXPECT_EQ(decimal(terms->denominators[i][j]), boost::multiprecision::denominator(value).str())
          << i << "," << j;
    }
  }
}

// Computes the exact inverse of the n x n `texts` and compares every
// element with the oracle's, or finds both singular.
void expect_oracle_inverse(const std::vector<std::string>& texts, int n) {
  auto solver = std::make_unique<TypedSolver>();
  solver->read(texts, n);
  RationalMatrix expected;
  const bool invertible =
      oracle_inverse(rational_matrix(texts, static_cast<std::size_t>(n)), expected);
  int element = -1;
  const ExactInverse::Outcome outcome = solver->inverse.compute(solver->entries, n, element);
  ASSERT_EQ(outcome,
            invertible ? ExactInverse::Outcome::kInvertible : ExactInverse::Outcome::kSingular);
  if (!invertible) {
    return;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      BigInteger numerator;
      BigInteger denominator;
      solver->inverse.element(i, j, numerator, denominator);
      ASSERT_GT(denominator.sign(), 0);
      ASSERT_EQ(rational_of(numerator, denominator),
                expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
          << i << "," << j;
    }
  }
  expect_lowest_terms(solver->inverse, expected, n);
}

// The n x n block diagonal of [[a, b], [b, -a]] (n even).
std::vector<std::string> block_diagonal(int n, const std::string& a, const std::string& b) {
  std::vector<std::string> texts(static_cast<std::size_t>(n * n), "0");
  for (int k = 0; k < n; k += 2) {
    const auto at = [&](int i, int j) -> std::string& {
      return texts[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) +
                   static_cast<std::size_t>(j)];
    };
    at(k, k) = a;
    at(k, k + 1) = b;
    at(k + 1, k) = b;
    at(k + 1, k + 1) = a[0] == '-' ? a.substr(1) : "-" + a;
  }
  return texts;
}

std::vector<std::string> diagonal(int n, const std::string& value, const std::string& last) {
  std::vector<std::string> texts(static_cast<std::size_t>(n * n), "0");
  for (int k = 0; k < n; ++k) {
    texts[static_cast<std::size_t>(k) * static_cast<std::size_t>(n + 1)] =
        k == n - 1 ? last : value;
  }
  return texts;
}

TEST(ExactInverseTest, AgreesWithTheRationalOracle) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    int n;
  };
  const std::vector<Case> cases = {
      {"4 7 / 2 6", {"4", "7", "2", "6"}, 2},
      {"1/80: a tie at 0.0125", {"80"}, 1},
      {"its negative twin", {"-80"}, 1},
      {"one exchange, the determinant's sign", {"2147483647", "1", "1", "1"}, 2},
      {"exchanges in a chain", {"0", "1", "0", "0", "0", "1", "1", "0", "0"}, 3},
      {"the other chain", {"0", "0", "1", "1", "0", "0", "0", "1", "0"}, 3},
      {"needs row exchanges", {"0", "2", "1", "1", "0", "3", "2", "1", "0"}, 3},
      {"decimals", {"1.25", "-3", "0.07", "0.01", "0.01", "-0.01", "-2.5", "0.03", "0.99"}, 3},
      {"1 1 / 1 1.000000001", {"1", "1", "1", "1.000000001"}, 2},
      {"Hadamard-tight 2 x 2", {"1073741821", "1073741821", "1073741821", "-1073741821"}, 2},
      {"Hadamard-tight diagonal", diagonal(10, "2147483645", "1073741821"), 10},
      {"Hadamard-tight blocks near 2^31", block_diagonal(20, "2147483629", "2147483587"), 20},
      {"its negative twin", block_diagonal(20, "-2147483629", "-2147483587"), 20},
      {"a determinant divisible by the first prime", {"2000", "0", "0", "2147483647"}, 2},
      {"an element divisible by it", {"4294967294", "1", "1", "3"}, 2},
      {"16 hex digits", {"0x1.000000000000001p0"}, 1},
      {"17 hex digits", {"0x1.0000000000000001p0"}, 1},
      {"17 hex digits, negative", {"-0x1.0000000000000001p0"}, 1},
      {"2^63", {"9223372036854775808"}, 1},
      {"2^63 - 1", {"9223372036854775807"}, 1},
      {"-2^63", {"-9223372036854775808"}, 1},
      {"the smallest subnormal", {"0x1p-149", "0", "0", "1"}, 2},
      {"a long text, then an inexact one", {"1", "3.00000000000000000000001", "0.1", "1"}, 2},
      {"the same, negative", {"-1", "-3.00000000000000000000001", "-0.1", "-1"}, 2},
      {"small integers, whose least scale is 1", {"6", "-9", "4", "8"}, 2},
      {"rows with common powers", {"4e7", "8e7", "0.003", "0.0005"}, 2},
      // Scales whose twos and fives cancel against the adjugate's, and an
      // adjugate that shares a factor with the determinant in one element.
      {"scales that cancel", {"0.5", "1.25", "0.2", "8"}, 2},
      {"fives both ways", {"0.04", "3", "7e3", "-0.5"}, 2},
      {"a shared factor in one element", {"2", "0", "3", "6", "1", "0", "0", "0", "5"}, 3},
      {"beyond single precision", {"58e-38", "1e-300", "8", "47"}, 2},
      {"1e39 2e39 / 2e39 4.1e39", {"1e39", "2e39", "2e39", "4.1e39"}, 2},
      {"singular, small", {"1e-32", "3e-33", "1e-31", "3e-32"}, 2},
      {"singular, large", {"1e39", "2e39", "2e39", "4e39"}, 2},
      {"singular 3 x 3", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 3},
      {"a zero row", {"1", "2", "0", "0"}, 2},
      {"nearly singular", {"1", "2", "2", "4.000000000000000000000000000001"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_oracle_inverse(c.texts, c.n);
  }
}

TEST(ExactInverseTest, InvertsRandomMatricesExactly) {
  // A A^-1 = I exactly, A read by the oracle, for sizes and lengths of
  // digits from short to long.
  std::mt19937 generator(11);
  for (const int n : {1, 2, 5, 12, 20}) {
    for (const int digits : {1, 4, 9, 20}) {
      SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(n) + ", " + std::to_string(digits) +
                   " digits");
      std::vector<std::string> texts;
      for (int k = 0; k < n * n; ++k) {
        std::string text = generator() % 2 == 0 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
          text += static_cast<char>('0' + generator() % 10);
        }
        text += "e" + std::to_string(static_cast<int>(generator() % 7) - 3 - digits);
        texts.push_back(text);
      }
      auto solver = std::make_unique<TypedSolver>();
      solver->read(texts, n);
      int element = -1;
      ASSERT_EQ(solver->inverse.compute(solver->entries, n, element),
                ExactInverse::Outcome::kInvertible);
      const RationalMatrix a = rational_matrix(texts, static_cast<std::size_t>(n));
      RationalMatrix inverse(static_cast<std::size_t>(n),
                             std::vector<Rational>(static_cast<std::size_t>(n)));
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          BigInteger numerator;
          BigInteger denominator;
          solver->inverse.element(i, j, numerator, denominator);
          inverse[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
              rational_of(numerator, denominator);
        }
      }
      for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < a.size(); ++j) {
          Rational sum = 0;
          for (std::size_t k = 0; k < a.size(); ++k) {
            sum += a[i][k] * inverse[k][j];
          }
          ASSERT_EQ(sum, i == j ? 1 : 0) << i << "," << j;
        }
      }
    }
  }
}

// Small integers held as floats, m 2^-23 with m of 24 bits, are whole:
// their mantissas' twos stripped, a 20 x 20 of -9 to 9 takes the primes
// Hadamard's bound asks for integers of that size, 4, not 19.
TEST(ExactInverseTest, TakesSmallIntegersWithFewPrimes) {
  std::mt19937 generator(3);
  auto solver = std::make_unique<TypedSolver>();
  for (int i = 0; i < MAX_DIM; ++i) {
    for (int j = 0; j < MAX_DIM; ++j) {
      solver->entries[i][j] =
          exact_float(static_cast<float>(static_cast<int>(generator() % 19) - 9));
    }
  }
  int element = -1;
  ASSERT_EQ(solver->inverse.compute(solver->entries, MAX_DIM, element),
            ExactInverse::Outcome::kInvertible);
  EXPECT_LE(solver->inverse.primes_used(), 4U);
}

TEST(ExactInverseTest, TakesFloatsExactly) {
  // A random 20 x 20 of floats, one of them the smallest subnormal: the
  // oracle reads each float's exact value from its hexadecimal text.
  std::mt19937 generator(11);
  std::uniform_real_distribution<float> element(-1.0F, 1.0F);
  auto solver = std::make_unique<TypedSolver>();
  const int n = MAX_DIM;
  RationalMatrix a(n, std::vector<Rational>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const float value = i + j == 0 ? 0x1p-149F : element(generator) * 1e-20F;
      solver->entries[i][j] = exact_float(value);
      char text[64];
      std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
      a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = rational_of_text(text);
    }
  }
  int element_index = -1;
  ASSERT_EQ(solver->inverse.compute(solver->entries, n, element_index),
            ExactInverse::Outcome::kInvertible);
  RationalMatrix expected;
  ASSERT_TRUE(oracle_inverse(a, expected));
  for (int i = 0; i < n; i += 3) {
    for (int j = 0; j < n; j += 2) {
      BigInteger numerator;
      BigInteger denominator;
      solver->inverse.element(i, j, numerator, denominator);
      ASSERT_EQ(rational_of(numerator, denominator),
                expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
          << i << "," << j;
    }
  }
  expect_lowest_terms(solver->inverse, expected, n);
}

TEST(ExactInverseTest, DeclinesWhatWouldTakeTooLong) {
  auto solver = std::make_unique<TypedSolver>();
  ExactInverse& inverse = solver->inverse;
  int element = -1;
  // Exponents at the limit are taken, either way; beyond it, declined: the
  // exponent of the leading digit, wherever the point stands; a zero is
  // taken whatever its exponent.
  for (const char* within : {"1e1048576", "1e-1048576", "9.99e1048576", "0.1e-1048575",
                             "0x1.fp1048576", "0x10p1048572", "-0e-1048577"}) {
    SCOPED_TRACE(within);
    solver->read({"1", "0", "0", within}, 2);
    EXPECT_NE(inverse.compute(solver->entries, 2, element), ExactInverse::Outcome::kExponent);
  }
  for (const char* beyond :
       {"1e1048577", "1e-1048577", "0x1p1048577", "0x1p-1048577", "1.5e1048577", "15e1048576",
        "0.5e-1048576", "0x10p1048573", "0x0.8p-1048576"}) {
    SCOPED_TRACE(beyond);
    solver->read({"1", "0", "0", beyond}, 2);
    EXPECT_EQ(inverse.compute(solver->entries, 2, element), ExactInverse::Outcome::kExponent);
    EXPECT_EQ(element, 3);
  }
  // Numbers too long for the budget at n = 20.
  std::vector<std::string> texts;
  texts.reserve(std::size_t{MAX_DIM} * MAX_DIM);
  for (int k = 0; k < MAX_DIM * MAX_DIM; ++k) {
    texts.push_back(std::string(200, static_cast<char>('1' + k % 9)) + "e-" +
                    std::to_string(10 * k));
  }
  solver->read(texts, MAX_DIM);
  EXPECT_EQ(inverse.compute(solver->entries, MAX_DIM, element), ExactInverse::Outcome::kTooLong);
  // A power of 5 takes log2 5 bits a factor: 10^235 on the diagonal passes
  // the budget at n = 20 by the size of its rows.
  for (int k = 0; k < MAX_DIM * MAX_DIM; ++k) {
    texts[static_cast<std::size_t>(k)] = k % (MAX_DIM + 1) == 0 ? "1e235" : "1";
  }
  solver->read(texts, MAX_DIM);
  EXPECT_EQ(inverse.compute(solver->entries, MAX_DIM, element), ExactInverse::Outcome::kTooLong);
  // Long numbers that a row's scale makes, which the primes do not count:
  // 1e-30000's inverse prints 30,000 digits on either library, well within
  // the budget; 1e-1048576's, a million, and a 20 x 20 of such rows,
  // passes it.
  solver->read({"1e-30000"}, 1);
  EXPECT_EQ(inverse.compute(solver->entries, 1, element), ExactInverse::Outcome::kInvertible);
  for (const char* text : {"1e-1048576", "-3e-1048576"}) {
    solver->read({text}, 1);
    EXPECT_EQ(inverse.compute(solver->entries, 1, element), ExactInverse::Outcome::kTooLong)
        << text;
  }
  std::mt19937 generator(11);
  for (std::string& text : texts) {
    text = std::to_string(generator() % 99 + 1) + "e-1048576";
  }
  solver->read(texts, MAX_DIM);
  EXPECT_EQ(inverse.compute(solver->entries, MAX_DIM, element), ExactInverse::Outcome::kTooLong);
}

TEST(ExactInverseTest, CountsWhatFractionsCostInTheBudget) {
  // Fractions' long texts and shared gcds count too: a 20 x 20 of 60-digit
  // decimals is estimated to cost more as fractions than to three
  // decimals, and one of 150-digit decimals, as fractions, passes the
  // budget, on either library.
  for (const int digits : {60, 150}) {
    SCOPED_TRACE(digits);
    std::mt19937 generator(17);
    std::vector<std::string> texts;
    for (int k = 0; k < MAX_DIM * MAX_DIM; ++k) {
      std::string text = "0.";
      for (int d = 0; d < digits; ++d) {
        text += static_cast<char>('1' + generator() % 9);
      }
      texts.push_back(text);
    }
    auto solver = std::make_unique<TypedSolver>();
    solver->read(texts, MAX_DIM);
    int element = -1;
    auto as_fractions = std::make_unique<ExactInverse>(true);
    const ExactInverse::Outcome outcome = as_fractions->compute(solver->entries, MAX_DIM, element);
    if (digits == 150) {
      EXPECT_EQ(outcome, ExactInverse::Outcome::kTooLong);
      continue;
    }
    EXPECT_EQ(solver->inverse.compute(solver->entries, MAX_DIM, element),
              ExactInverse::Outcome::kInvertible);
    EXPECT_GT(as_fractions->estimate(), 1.5 * solver->inverse.estimate());
  }
}

}  // namespace
