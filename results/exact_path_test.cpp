// Whole dialogues at the exact path's edges, and the inverse and check that
// --exact and --fractions print against an oracle that takes another road
// (Gauss-Jordan over rationals of the texts).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue.h"
#include "rational_oracle.h"
#include "string_source.h"
#include "test_files.h"

namespace {

struct Outcome {
  std::string out;
  std::string err;
  ExitStatus status;
};

Outcome run(const std::string& input, DialogueOptions::Inverse style) {
  StringSource in(input);
  const ScratchFile out;
  const ScratchFile err;
  if (!out || !err) {
    return {};
  }
  DialogueOptions options;
  options.inverse = style;
  const ExitStatus status = run_dialogue(in, out.get(), err.get(), options);
  return {out.read_back(), err.read_back(), status};
}

using Style = DialogueOptions::Inverse;

TEST(ExactPathTest, DecidesEveryEdge) {
  const std::string singular_noise =
      "matinv: A has no inverse: it is singular as typed (its determinant is exactly 0); the "
      "numbers printed as its inverse mean nothing\n";
  struct Case {
    std::string name;
    std::string input;
    Style style;
    std::string expected_err;
    ExitStatus status;
  };
  const std::vector<Case> cases = {
      // A count never checked sizes nothing.
      {"a dimension far below 1", "-99999999999\n", Style::kExact,
       "matinv: the dimension: -99999999999 is negative; there are no elements\n",
       ExitStatus::kInputProblem},
      {"with fractions", "-79492\n", Style::kFractions,
       "matinv: the dimension: -79492 is negative; there are no elements\n",
       ExitStatus::kInputProblem},
      // Singular as typed, though the elimination overflows.
      {"singular, small", "2\n1e-32 3e-33\n1e-31 3e-32\n", Style::kSinglePrecision, singular_noise,
       ExitStatus::kSingular},
      {"the same, --exact", "2\n1e-32 3e-33\n1e-31 3e-32\n", Style::kExact, singular_noise,
       ExitStatus::kSingular},
      {"its negative twin", "2\n-1e-32 3e-33\n-1e-31 3e-32\n", Style::kFractions, singular_noise,
       ExitStatus::kSingular},
      // Singular as typed, though single precision holds infinities.
      {"singular, beyond single precision", "2\n1e39 2e39\n2e39 4e39\n", Style::kExact,
       "matinv: A[1,1]: 1e39 is beyond single precision (largest 3.4e+38) and is stored as inf; "
       "so are 3 more elements\n" +
           singular_noise,
       ExitStatus::kSingular},
      // A decline is no verdict.
      {"an exponent beyond the limit", "1\n1.5e-1048577\n", Style::kSinglePrecision,
       "matinv: A[1,1] = 1.5e-1048577 is below single precision and is stored as 0, so single "
       "precision cannot invert A (elimination found no nonzero pivot), and whether A as typed "
       "has an inverse could not be decided: the exact inverse was not computed, as A[1,1] has "
       "an exponent beyond the limit of 1048576 either way\n",
       ExitStatus::kSingular},
      // Its reason is said once.
      {"the same, --exact", "1\n1.5e-1048577\n", Style::kExact,
       "matinv: the exact inverse of A as typed was not computed, as A[1,1] has an exponent "
       "beyond the limit of 1048576 either way; the inverse printed is single precision's\n"
       "matinv: A[1,1] = 1.5e-1048577 is below single precision and is stored as 0, so single "
       "precision cannot invert A (elimination found no nonzero pivot), and whether A as typed "
       "has an inverse could not be decided\n",
       ExitStatus::kSingular},
      // Whole numbers in a note, however long.
      {"a long right digit", "2\n58e-38 1e-300\n8 47\n", Style::kSinglePrecision,
       "matinv: note: inverse[1,1] and inverse[2,1] print "
       "1724137919623415950122673513147924480.000 and -293470284612646132543563244756795392.000; "
       "the exact inverse of A as typed has 1724137931034482758620689655172413793.103 and "
       "-293470286133528980190755685986793837.124\n",
       ExitStatus::kCompleted},
      // A note quotes what was printed, the sign of zero included.
      {"a printed negative zero",
       "3\n-11.59 -0.2 0.52\n-7617665753234759485e-17 93.30 -0.29\n9.64 0.2 -78.81\n",
       Style::kSinglePrecision,
       "matinv: note: inverse[2,3] prints -0.000; the exact inverse of A as typed has -0.001\n",
       ExitStatus::kCompleted},
      {"a negative tie", "1\n-80\n", Style::kSinglePrecision,
       "matinv: note: inverse[1,1] prints -0.013; the exact inverse of A as typed has -0.012 "
       "(exactly -0.0125, a tie, rounded to even)\n",
       ExitStatus::kCompleted},
      {"a positive tie", "1\n80\n", Style::kSinglePrecision,
       "matinv: note: inverse[1,1] prints 0.013; the exact inverse of A as typed has 0.012 "
       "(exactly 0.0125, a tie, rounded to even)\n",
       ExitStatus::kCompleted},
      {"an infinity typed", "2\n1 0\n0 inf\n", Style::kExact,
       "matinv: A[2,2] is not a finite number, so A has no exact inverse; the inverse printed is "
       "single precision's\nmatinv: warning: the results contain values that are not finite "
       "numbers\n",
       ExitStatus::kCompleted},
      // What three decimals hide is said with --exact too.
      {"an exact inverse that prints as 0.000", "1\n3000\n", Style::kExact,
       "matinv: note: every element of the inverse prints as 0.000, which three decimals cannot "
       "show; the largest is about 0.000333; 'matinv --fractions' prints the inverse exactly\n",
       ExitStatus::kCompleted},
      {"its negative twin", "1\n-3000\n", Style::kExact,
       "matinv: note: every element of the inverse prints as 0.000, which three decimals cannot "
       "show; the largest is about -0.000333; 'matinv --fractions' prints the inverse exactly\n",
       ExitStatus::kCompleted},
      {"not with --fractions", "1\n3000\n", Style::kFractions, "", ExitStatus::kCompleted},
      // One digit at most, 0.003 for 1/300 and -0.009 for -1/110, hides most
      // of them; one element that shows two, 0.010, does not.
      {"an exact inverse that prints one digit", "2\n300 0\n0 -110\n", Style::kExact,
       "matinv: note: every element of the inverse prints as 0.009 or less in magnitude, one "
       "digit at most, which hides most of its digits; the largest is about -0.00909; 'matinv "
       "--fractions' prints the inverse exactly\n",
       ExitStatus::kCompleted},
      {"an element that prints two digits", "2\n300 0\n0 100\n", Style::kExact, "",
       ExitStatus::kCompleted},
      // Why the exact inverse was not computed is said once, not again
      // where digits are left undecided.
      {"a decline said once", "2\n2000 0\n0 2000." + std::string(199, '0') + "1\n", Style::kExact,
       "matinv: the exact inverse of A as typed was not computed, as A[2,2] has over 200 "
       "significant digits; the inverse printed is single precision's\n"
       "matinv: note: every element of the inverse prints as 0.009 or less in magnitude, one "
       "digit at most, which hides most of its digits; the largest is 0.0005\n"
       "matinv: note: the digits of 2 printed elements of the inverse could not be proved; "
       "inverse[1,1], for one, is 0.000 or 0.001 to three decimals, and its exact value is too "
       "near 0.0005 to tell which\n",
       ExitStatus::kCompleted},
      // 1e-12 and -1.0000000000000000000000001e-12 are one double: the
      // largest is told exactly, with its sign.
      {"elements that double cannot tell apart", "2\n1e12 10000000000000.000000000001\n0 1e13\n",
       Style::kExact,
       "matinv: note: every element of the inverse prints as 0.000, which three decimals cannot "
       "show; the largest is about -1e-12; 'matinv --fractions' prints the inverse exactly\n",
       ExitStatus::kCompleted},
      // The inverse of 1e400 lies below double's range: its size is said.
      {"an exact inverse below double's range", "1\n1e400\n", Style::kExact,
       "matinv: A[1,1]: 1e400 is beyond single precision (largest 3.4e+38) and is stored as "
       "inf\nmatinv: note: every element of the inverse prints as 0.000, which three decimals "
       "cannot show; the largest is below 1e-323 in magnitude; 'matinv --fractions' prints the "
       "inverse exactly\n",
       ExitStatus::kCompleted},
      // Status 1 where one prime divides the determinant is a wrong verdict.
      {"a determinant divisible by a prime in use", "2\n2000 0\n0 2147483647\n", Style::kExact,
       "matinv: note: every element of the inverse prints as 0.000, which three decimals cannot "
       "show; the largest is about 0.0005; 'matinv --fractions' prints the inverse exactly\n",
       ExitStatus::kCompleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.input, c.style);
    EXPECT_EQ(outcome.err, c.expected_err);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(outcome.out.ends_with("###### end of inverse matrix ######"));
  }
}

// Splits whitespace-separated fields of a whole matrix.
std::vector<std::string> fields(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) {
        words.push_back(word);
      }
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// The text between `banner` and the next blank line or the closing line.
std::string block_after(const std::string& out, const std::string& banner) {
  const std::size_t start = out.find(banner);
  if (start == std::string::npos) {
    return "";
  }
  const std::size_t from = start + banner.size();
  std::size_t end = out.find("\n\n", from);
  const std::size_t closing = out.find("######", from);
  end = end == std::string::npos || closing < end ? closing : end;
  return out.substr(from, end - from);
}

// `value` as "%10.3f" shows it: thousandths rounded ties to even, and a
// minus sign for a negative value that rounds to 0.
std::string three_decimals(const Rational& value) {
  std::string digits = oracle_thousandths(value);
  const bool negative = digits[0] == '-' || value < 0;
  if (digits[0] == '-') {
    digits.erase(0, 1);
  }
  digits.insert(0, std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0'));
  digits.insert(digits.size() - 3, ".");
  return (negative ? "-" : "") + digits;
}

std::string fraction_text(const Rational& value) {
  const OracleInteger denominator = boost::multiprecision::denominator(value);
  const std::string top = boost::multiprecision::numerator(value).str();
  return denominator == 1 ? top : top + "/" + denominator.str();
}

TEST(ExactPathTest, PrintsTheOraclesInverseAndCheck) {
  // Inputs where a plausible slip in the exact path prints a wrong
  // fraction: exchanges, Hadamard-tight sizes, primes that divide,
  // the fast path's edges, signs and ties.
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    std::size_t n;
  };
  const std::vector<Case> cases = {
      {"one exchange", {"2147483647", "1", "1", "1"}, 2},
      {"a chain of exchanges", {"0", "1", "0", "0", "0", "1", "1", "0", "0"}, 3},
      {"Hadamard-tight", {"1073741821", "1073741821", "1073741821", "-1073741821"}, 2},
      {"a prime dividing det", {"2000", "0", "0", "2147483647"}, 2},
      {"17 hex digits", {"0x1.0000000000000001p0"}, 1},
      {"2^63", {"9223372036854775808"}, 1},
      {"-2^63", {"-9223372036854775808"}, 1},
      {"a check of -0.000", {"1", "-0.0001", "0", "1"}, 2},
      {"its twin", {"1", "0.0001", "0", "1"}, 2},
      {"the smallest subnormal", {"0x1p-149", "0", "0", "1"}, 2},
      {"a long text, then an inexact one", {"1", "3.00000000000000000000001", "0.1", "1"}, 2},
      {"a tie", {"-80"}, 1},
      {"beyond single precision", {"1e39", "2e39", "2e39", "4.1e39"}, 2},
      {"rows with common powers", {"4e7", "8e7", "0.003", "0.0005"}, 2},
      // Two primes' residues joined: the first must be reduced too.
      {"a determinant past a pair of primes", {"256204778443607593"}, 1},
      // A trailing zero hexadecimal digit is 2^4.
      {"a hexadecimal trailing zero", {"0x10000010"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input = std::to_string(c.n) + "\n";
    for (const std::string& text : c.texts) {
      input += text + "\n";
    }
    const RationalMatrix a = rational_matrix(c.texts, c.n);
    RationalMatrix inverse;
    ASSERT_TRUE(oracle_inverse(a, inverse));
    // --exact: the inverse to three decimals, and A times that, rounded.
    std::vector<std::string> printed;
    std::vector<Rational> shown(c.n * c.n);
    for (std::size_t k = 0; k < c.n * c.n; ++k) {
      printed.push_back(three_decimals(inverse[k / c.n][k % c.n]));
      shown[k] = Rational(OracleInteger(oracle_thousandths(inverse[k / c.n][k % c.n])), 1000);
    }
    std::vector<std::string> check;
    std::vector<std::string> fraction_inverse;
    std::vector<std::string> fraction_check;
    for (std::size_t i = 0; i < c.n; ++i) {
      for (std::size_t j = 0; j < c.n; ++j) {
        Rational sum = 0;
        Rational exact_sum = 0;
        for (std::size_t k = 0; k < c.n; ++k) {
          sum += a[i][k] * shown[k * c.n + j];
          exact_sum += a[i][k] * inverse[k][j];
        }
        check.push_back(three_decimals(sum));
        fraction_inverse.push_back(fraction_text(inverse[i][j]));
        fraction_check.push_back(fraction_text(exact_sum));
      }
    }
    const Outcome exact = run(input, Style::kExact);
    EXPECT_EQ(exact.status, ExitStatus::kCompleted);
    EXPECT_EQ(fields(block_after(exact.out, "Inverse matrix of matrix A is :\n")), printed);
    EXPECT_EQ(fields(block_after(exact.out, "inverse matrix of A is :\n")), check);
    const Outcome fractions = run(input, Style::kFractions);
    EXPECT_EQ(fields(block_after(fractions.out, "Inverse matrix of matrix A is :\n")),
              fraction_inverse);
    EXPECT_EQ(fields(block_after(fractions.out, "inverse matrix of A is :\n")), fraction_check);
  }
}

// The condition number the lines give, against ||T||_1 ||T^-1||_1 of A as
// typed from the oracle: "about c" within a factor of 2, "at least c" no
// more than it; every case gives one of them.
TEST(ExactPathTest, GivesTheConditionNumberOfATyped) {
  const std::string long_one = "1.0000001" + std::string(199, '0') + "1";
  const std::string zeros = std::string(197, '0');
  const std::vector<std::vector<std::string>> cases = {
      {"5.6", "1.2", "0.4666666666666667", ".1"},
      {"1", "2", "3", "4", "5", "6", "7", "8", "9.00000001"},
      {"1", "2", "3", "4", "5", "6", "7", "8", "9.0001"},
      {"0.0122111719", "-0.0509612635", "-0.0996884927", "-0.0614075996", "0.27431196",
       "0.534850717", "0.0804123282", "-0.35806489", "-0.698252678"},
      {"1", "1", "1", "1.000001"},
      {"0.241877362", "0.220334977", "-0.157019898", "-0.143035188"},
      {"0", "-7", "0", "1", "4", "4", "-7", "-7", "0", "-7", "-4", "-8", "-6", "7", "4", "-6"},
      // The exact inverse declined: the enclosures give the figure.
      {"1", "-20000." + zeros + "1", "-20000", "-7", "-20", "50", "-8", "-9", "-2", "8.0003",
       "-50000", "3.9999", "5", "-20016", "80000", "-15"},
      {"0.9999999", "1.0000001", "1", long_one},
  };
  for (const std::vector<std::string>& texts : cases) {
    const std::size_t n = texts.size() == 16 ? 4 : texts.size() == 9 ? 3 : 2;
    std::string input = std::to_string(n) + "\n";
    for (const std::string& text : texts) {
      input += text + " ";
    }
    SCOPED_TRACE(input.substr(0, 80));
    RationalMatrix inverse;
    const RationalMatrix a = rational_matrix(texts, n);
    ASSERT_TRUE(oracle_inverse(a, inverse));
    const auto norm = [n](const RationalMatrix& m) {
      Rational largest = 0;
      for (std::size_t j = 0; j < n; ++j) {
        Rational column = 0;
        for (std::size_t i = 0; i < n; ++i) {
          column += m[i][j] < 0 ? Rational(-m[i][j]) : m[i][j];
        }
        largest = column > largest ? column : largest;
      }
      return largest;
    };
    const double condition = (norm(a) * norm(inverse)).convert_to<double>();
    const std::string err = run(input + "\n", Style::kSinglePrecision).err;
    int figures = 0;
    for (const std::string kind : {"condition number about ", "condition number at least "}) {
      for (std::size_t at = err.find(kind); at != std::string::npos; at = err.find(kind, at + 1)) {
        const double said = std::strtod(err.c_str() + at + kind.size(), nullptr);
        if (kind.find("about") != std::string::npos) {
          EXPECT_LE(said, 2 * condition) << err;
          EXPECT_GE(said, condition / 2) << err;
        } else {
          EXPECT_LE(said, condition) << err;
        }
        ++figures;
      }
    }
    EXPECT_GT(figures, 0) << err;
  }
}

}  // namespace
