// The proved bound of the inverse's error against the matrix as typed,
// checked against the exact inverse of the decimal text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "digit_judgement.h"
#include "error_bound.h"
#include "exact_inverse.h"
#include "matrix.h"
#include "number_scanner.h"
#include "rational_oracle.h"
#include "string_source.h"
#include "thousandths.h"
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

// The matrix the rows of decimal texts denote, as integers times
// 10^-decimals.
Integers integers_of_text(const std::vector<std::vector<std::string>>& rows, int& decimals) {
  decimals = 0;
  for (const auto& row : rows) {
    for (const std::string& text : row) {
      decimals = std::max(decimals, decimal_of(text).decimals);
    }
  }
  Integers integers;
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
  return integers;
}

// The exact inverse of the matrix the rows of decimal texts denote.
Exact exact_inverse_of_text(const std::vector<std::vector<std::string>>& rows) {
  int decimals = 0;
  const Integers integers = integers_of_text(rows, decimals);
  long double unit = 1.0L;
  for (int i = 0; i < decimals; ++i) {
    unit /= 10.0L;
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

TEST(TypedBoundTest, KeepsTheTextOfEachInexactElementAsQuoted) {
  const std::string long_text = std::string("1.").append(40, '3');
  const std::unique_ptr<Typed> run = read_and_invert({{"0.1", "-1.23456789012345678", "2"},
                                                      {"4", long_text, "6"},
                                                      {"7", "8", "1.2345678901234567890123"}});
  const auto shown = [&run](int i, int j) {
    const ReplyText text = run->typed.text(i, j);
    return std::string(text.head, text.head_length) + (text.elided ? "..." : "") +
           std::string(text.tail, text.tail_length);
  };
  EXPECT_EQ(shown(0, 0), "0.1");
  EXPECT_EQ(shown(0, 1), "-1.23456789012345678");
  EXPECT_EQ(shown(1, 1), "1.33333333333333...33333333");
  EXPECT_EQ(shown(2, 2), "1.2345678901234567890123");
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

using Thousandths2 = std::vector<std::vector<std::int64_t>>;

TEST(TypedBoundTest, ProvesEveryDigitItClaims) {
  // Each element's proved thousandths must be those of the exact inverse of
  // the text, rounded with ties to even; an element not proved must be one
  // of the two said, where two are said. What the enclosures leave, the
  // exact inverse decides.
  struct Case {
    std::string name;
    std::vector<std::vector<std::string>> rows;
    int differing;               // printed elements that differ
    int undecided_by_enclosure;  // where both residuals' enclosures leave it
    Thousandths2 exact = {};     // where the rows are beyond 128-bit integers
  };
  const std::vector<Case> cases = {
      {"a matrix of integers",
       {{"0", "-7", "0", "1"},
        {"4", "4", "-7", "-7"},
        {"0", "-7", "-4", "-8"},
        {"-6", "7", "4", "-6"}},
       12,
       0},
      {"five by five",
       {{"7", "7", "2", "1", "-3"},
        {"4", "-4", "9", "-5", "-9"},
        {"3", "-4", "6", "8", "1"},
        {"1", "-4", "0", "0", "-5"},
        {"-3", "9", "4", "-7", "9"}},
       16,
       0},
      {"one element differs",
       {{"8", "4", "1", "8"},
        {"-7", "6", "6", "8"},
        {"1", "1", "-2", "-4"},
        {"6", "-1", "-5", "-7"}},
       1,
       0},
      {"two decimals",
       {{"0.25", "1.5", "-2.75"}, {"3.75", "-2.12", "0.5"}, {"1.01", "0.33", "4.5"}},
       0,
       0},
      {"seven digits", {{"1.234567", "2.345678"}, {"3.456789", "4.567891"}}, 0, 0},
      {"nine digits, no digit right",
       {{"0.241877362", "0.220334977"}, {"-0.157019898", "-0.143035188"}},
       4,
       4},
      {"every digit right", {{"4", "7"}, {"2", "6"}}, 0, 0},
      // 1/16 is a tie that binary holds, decided by an exact column; 1/2000
      // one that it cannot hold.
      {"a tie binary holds", {{"16"}}, 0, 1},
      {"a tie binary cannot hold", {{"2000"}}, 1, 1},
      // Scaled: the exact thousandths from rational arithmetic; the last
      // element is 10^11 or more, which the exact inverse alone decides.
      {"scaled",
       {{"-239943083000", "0.127740929"}, {"-63.9255312", "0.0000000000269734166"}},
       1,
       1,
       {{0, -75}, {37740, -141657790722204}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Typed> run = read_and_invert(c.rows);
    int decimals = 0;
    const Integers integers = integers_of_text(c.rows, decimals);
    const Thousandths2 exact = c.exact.empty() ? exact_thousandths(integers, decimals) : c.exact;
    // Every claim of the enclosures of both residuals, scaled, and of the
    // right one alone, unscaled, as the program tries first.
    for (const bool right_only : {false, true}) {
      SCOPED_TRACE(right_only ? "right alone" : "both");
      auto proof = std::make_unique<InverseProof>();
      if (right_only) {
        prove_residual(run->a, run->inverse, run->n, &run->typed.deviation(), ResidualSide::kRight,
                       Scaling::kUnscaled, *proof);
      } else {
        prove_inverse(run->a, run->inverse, run->n, &run->typed.deviation(), *proof);
      }
      DigitFigures figures;
      struct Cells {
        DigitCells cells;
      };
      auto kept = std::make_unique<Cells>();
      judge_by_enclosure(run->inverse, run->n, *proof, right_only, figures, &kept->cells);
      for (int i = 0; i < run->n; ++i) {
        for (int j = 0; j < run->n; ++j) {
          SCOPED_TRACE(testing::Message() << "element " << i + 1 << "," << j + 1);
          const std::int64_t truth =
              exact[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
          const Thousandths& cell = kept->cells[i][j];
          if (cell.kind == Thousandths::kOne) {
            EXPECT_EQ(cell.value, truth);
          } else if (cell.kind == Thousandths::kTwo) {
            EXPECT_TRUE(truth == cell.value || truth == cell.value + 1) << cell.value;
          }
        }
      }
      if (!right_only) {
        EXPECT_EQ(figures.undecided, c.undecided_by_enclosure);
      }
    }
    // The program's judgement, which goes on to the exact inverse where the
    // enclosures leave an element open: every element decided, and the
    // differing ones those the exact thousandths give.
    int differing = 0;
    for (int i = 0; i < run->n; ++i) {
      for (int j = 0; j < run->n; ++j) {
        const auto printed = printed_thousandths(run->inverse[i][j]);
        differing +=
            !printed.has_value() ||
                    *printed != exact[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]
                ? 1
                : 0;
      }
    }
    DigitFigures said;
    auto scratch = std::make_unique<InverseProof>();
    ExactDetour detour(run->a, run->n, run->typed);
    const double bound = judge_printed_inverse(run->a, run->inverse, run->n, run->typed,
                                               kInverseErrorTolerance, said, *scratch, detour);
    EXPECT_EQ(said.differing, differing);
    EXPECT_EQ(said.undecided, 0);
    EXPECT_EQ(said.differing, c.differing);
    if (c.exact.empty()) {  // within 128-bit integers
      EXPECT_GE(bound, relative_error(run->inverse, exact_inverse_of_text(c.rows)));
    }
  }
}

// The figure of the warning, from the exact inverse, is the true relative
// error in the 1-norm rounded up to two digits: at least the error, and
// the figure one step below it is not.
TEST(TypedBoundTest, FiguresTheTrueErrorRoundedUp) {
  const std::vector<std::vector<std::vector<std::string>>> cases = {
      // Just below 100 %, which the error's bounds in double straddle.
      {{"-3", "1", "-5"}, {"5", "3", "-9"}, {"-21", "-7.000000000000000000000001", "17"}},
      {{"59999.99549599442", "10000", "89999.9980314382", "-80000.00000000000013"},
       {"80", "-92.8569583047", "90", "56.8408927012"},
       {"50", "10", "0", "-40"},
       {"-80", "92.85695830472842", "-90", "-56.8408927012174157"}},
      {{"0.241877362", "0.220334977"}, {"-0.157019898", "-0.143035188"}},
      {{"6", "3"}, {"6.00000048", "3"}},
      {{"0.0122111719", "-0.0509612635", "-0.0996884927"},
       {"-0.0614075996", "0.27431196", "0.534850717"},
       {"0.0804123282", "-0.35806489", "-0.698252678"}},
  };
  for (const auto& rows : cases) {
    SCOPED_TRACE(rows[0][0] + " " + rows[0][1]);
    const std::unique_ptr<Typed> run = read_and_invert(rows);
    DigitFigures figures;
    auto proof = std::make_unique<InverseProof>();
    ExactDetour detour(run->a, run->n, run->typed);
    (void)judge_printed_inverse(run->a, run->inverse, run->n, run->typed, kInverseErrorTolerance,
                                figures, *proof, detour);
    ASSERT_TRUE(figures.bound_from_exact);
    std::vector<std::string> texts;
    for (const auto& row : rows) {
      texts.insert(texts.end(), row.begin(), row.end());
    }
    const auto n = static_cast<std::size_t>(run->n);
    RationalMatrix exact;
    ASSERT_TRUE(oracle_inverse(rational_matrix(texts, n), exact));
    Rational error = 0;
    Rational norm = 0;
    for (std::size_t j = 0; j < n; ++j) {
      Rational error_column = 0;
      Rational norm_column = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const Rational difference = Rational(static_cast<double>(run->inverse[i][j])) - exact[i][j];
        error_column += difference < 0 ? Rational(-difference) : difference;
        norm_column += exact[i][j] < 0 ? Rational(-exact[i][j]) : exact[i][j];
      }
      error = error_column > error ? error_column : error;
      norm = norm_column > norm ? norm_column : norm;
    }
    const Rational truth = error / norm;
    // digits 10^(exponent - 3), and the figure below it.
    const auto figure_value = [](int digits, int exponent) {
      const OracleInteger power = boost::multiprecision::pow(
          OracleInteger(10), static_cast<unsigned>(std::abs(exponent - 3)));
      return exponent >= 3 ? Rational(digits * power) : Rational(OracleInteger(digits), power);
    };
    const PercentFigure said = figures.error_figure;
    const Rational above = figure_value(said.digits, said.exponent);
    const Rational below = said.digits == 10 ? figure_value(99, said.exponent - 1)
                                             : figure_value(said.digits - 1, said.exponent);
    EXPECT_LE(truth, above) << said.digits << "e" << said.exponent;
    EXPECT_GT(truth, below) << said.digits << "e" << said.exponent;
  }
}

}  // namespace
