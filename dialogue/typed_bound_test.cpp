// The proved bound of the inverse's error against the matrix as typed,
// checked against the exact inverse of the decimal text.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exact_inverse.h"
#include "matrix.h"
#include "number_scanner.h"
#include "string_source.h"
#include "typed_matrix_record.h"
#include "verdict.h"

namespace {

// A decimal text without exponent, as an integer times 10^-decimals.
struct Decimal {
  Int128 digits = 0;
  int decimals = 0;
};

Decimal decimal_of(const std::string& text) {
  Decimal decimal;
  bool negative = false;
  bool after_point = false;
  for (const char c : text) {
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      after_point = true;
    } else {
      decimal.digits = decimal.digits * 10 + (c - '0');
      decimal.decimals += after_point ? 1 : 0;
    }
  }
  decimal.digits = negative ? -decimal.digits : decimal.digits;
  return decimal;
}

// The exact inverse of the matrix the rows of decimal texts denote.
Exact exact_inverse_of_text(const std::vector<std::vector<std::string>>& rows) {
  int decimals = 0;
  for (const auto& row : rows) {
    for (const std::string& text : row) {
      decimals = std::max(decimals, decimal_of(text).decimals);
    }
  }
  Integers integers;
  long double unit = 1.0L;
  for (int i = 0; i < decimals; ++i) {
    unit /= 10.0L;
  }
  for (const auto& row : rows) {
    integers.emplace_back();
    for (const std::string& text : row) {
      Decimal decimal = decimal_of(text);
      for (; decimal.decimals < decimals; ++decimal.decimals) {
        decimal.digits *= 10;
      }
      integers.back().push_back(decimal.digits);
    }
  }
  return exact_inverse(integers, unit);
}

struct Typed {
  Matrix a{};
  Matrix inverse{};
  TypedMatrixRecord typed;
  int n = 0;
};

// Reads the rows as the dialogue reads elements, and inverts A. The record
// lives on the heap: in a test's frame it is large enough to make MinGW's
// GCC 12 fail on the frame's stack probes.
std::unique_ptr<Typed> read_and_invert(const std::vector<std::vector<std::string>>& rows) {
  auto result = std::make_unique<Typed>();
  std::string text;
  for (const auto& row : rows) {
    for (const std::string& element : row) {
      text += element + " ";
    }
  }
  StringSource source(text);
  ByteReader reader(source);
  NumberScanner scanner(reader);
  result->n = static_cast<int>(rows.size());
  for (int i = 0; i < result->n; ++i) {
    for (int j = 0; j < result->n; ++j) {
      const Reply reply = scanner.read_float(result->a[i][j]);
      EXPECT_EQ(reply, Reply::kNumber);
      result->typed.note(i, j, scanner, true);
    }
  }
  Matrix work{};
  copy_matrix(result->a, work, result->n);
  EXPECT_TRUE(inverse_matrix(work, result->inverse, result->n));
  return result;
}

TEST(TypedBoundTest, EnclosesTheErrorAgainstTheMatrixAsTyped) {
  struct Case {
    std::string name;
    std::vector<std::vector<std::string>> rows;
    bool silent;  // the bound is within the tolerance
  };
  const std::vector<Case> cases = {
      // 1.000001 is stored as 1.00000095: the inverse is 4.9 % off the
      // typed matrix's, though within 2^-21 of the stored one's.
      {"a digit single precision drops", {{"1", "1"}, {"1", "1.000001"}}, false},
      {"nine digits", {{"1", "1"}, {"1", "1.00000012"}}, false},
      // Its typed error is 8e-6.
      {"tenths", {{"0.1", "0.2", "0.3"}, {"0.4", "0.5", "0.6"}, {"0.7", "0.8", "0.91"}}, true},
      {"no digit right", {{"0.241877362", "0.220334977"}, {"-0.157019898", "-0.143035188"}}, false},
      {"a quarter of a thousandth", {{"4000"}}, true},
      {"integers", {{"4", "7"}, {"2", "6"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Typed> run = read_and_invert(c.rows);
    const double error = relative_error(run->inverse, exact_inverse_of_text(c.rows));
    const double bound = inverse_error_bound(run->a, run->inverse, run->n, &run->typed.deviation());
    EXPECT_GE(bound, error);
    if (error < 0.01) {
      // Close to the error where the residual is small.
      EXPECT_LE(bound, 2.0 * error + 1e-12);
    }
    EXPECT_EQ(bound <= kInverseErrorTolerance, c.silent) << "bound " << bound;
  }
}

TEST(TypedBoundTest, GivesTheSameBitsInEveryBuild) {
  // Any change to the typed terms of the bound shows here.
  struct Case {
    std::string name;
    std::vector<std::vector<std::string>> rows;
    double right;
    double left;
  };
  const std::vector<Case> cases = {
      {"a digit single precision drops",
       {{"1", "1"}, {"1", "1.000001"}},
       0x1.b8c12fed7b247p-5,
       0x1.d1d128a38dedp-5},
      {"tenths",
       {{"0.1", "0.2", "0.3"}, {"0.4", "0.5", "0.6"}, {"0.7", "0.8", "0.91"}},
       0x1.19483c953e032p-17,
       0x1.1948cc0b6ac47p-17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Typed> run = read_and_invert(c.rows);
    const MatrixDeviation* typed = &run->typed.deviation();
    EXPECT_EQ(residual_error_bound(run->a, run->inverse, run->n, typed, ResidualSide::kRight),
              c.right);
    EXPECT_EQ(residual_error_bound(run->a, run->inverse, run->n, typed, ResidualSide::kLeft),
              c.left);
  }
}

TEST(TypedBoundTest, IsTheStoredBoundWhereEveryElementIsExact) {
  const std::unique_ptr<Typed> run = read_and_invert({{"4", "7"}, {"2", "6.0"}});
  EXPECT_FALSE(run->typed.deviation().any_inexact);
  EXPECT_EQ(inverse_error_bound(run->a, run->inverse, run->n, &run->typed.deviation()),
            inverse_error_bound(run->a, run->inverse, run->n));
}

}  // namespace
