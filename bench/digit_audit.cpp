// The digit audit: the program's judgement of each printed digit against exact rationals.
#include "digit_audit.h"

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "digit_judgement.h"
#include "error_bound.h"
#include "matrix.h"
#include "thousandths.h"
#include "typed_matrix_record.h"
#include "typed_reading.h"
#include "verdict.h"

namespace {

using Rational = mpq_class;
using Rationals = std::vector<std::vector<Rational>>;

// The exact value of a decimal text such as "-1.25e-3".
Rational rational_of(const std::string& text) {
  // The digits gather into one integer as if there were no point, and `exponent` drops by one for
  // each digit after it. "-1.25e-3" gives digits 125 and exponent -2, then -5 with the written
  // exponent: -125/100000, reduced to -1/800.
  mpz_class digits = 0;
  long exponent = 0;
  bool negative = false;
  bool point = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      exponent -= point ? 1 : 0;
    } else {
      break;  // e or E
    }
  }
  // The loop stopped on the exponent letter, so the signed number starts one character later; a
  // text without one ends with i at its size.
  if (i < text.size()) {
    exponent += std::stol(text.substr(i + 1));
  }
  // The GMP power takes an unsigned exponent, so the power is built from the magnitude and its
  // sign picks numerator or denominator.
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
  Rational value = exponent >= 0 ? Rational(digits * power) : Rational(digits, power);
  // A rational built from two integers is not reduced, and GMP's arithmetic and comparisons
  // require lowest terms.
  value.canonicalize();
  return negative ? -value : value;
}

// The inverse by Gauss-Jordan elimination in rationals; false if singular.
bool exact_inverse(Rationals m, Rationals& inverse) {
  // `m` is passed by value: the elimination turns this copy into the identity while the same row
  // operations turn `inverse` from the identity into the result.
  const std::size_t n = m.size();
  inverse.assign(n, std::vector<Rational>(n, 0));
  for (std::size_t i = 0; i < n; ++i) {
    inverse[i][i] = 1;
  }
  for (std::size_t k = 0; k < n; ++k) {
    // Without rounding there is no growth of error to limit, so the first nonzero element serves
    // as pivot, whatever its size.
    std::size_t pivot = k;
    while (pivot < n && m[pivot][k] == 0) {
      ++pivot;
    }
    // Column k is zero from row k down, so the matrix has no inverse; `inverse` is left half
    // transformed.
    if (pivot == n) {
      return false;
    }
    std::swap(m[k], m[pivot]);
    std::swap(inverse[k], inverse[pivot]);
    // The reciprocal is held in its own variable because the loop overwrites m[k][k] with 1 at j =
    // k, and later columns still need the old value.
    const Rational scale = 1 / m[k][k];
    for (std::size_t j = 0; j < n; ++j) {
      m[k][j] *= scale;
      inverse[k][j] *= scale;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i == k || m[i][k] == 0) {
        continue;
      }
      // Copied for the same reason: m[i][k] becomes 0 at j = k.
      const Rational factor = m[i][k];
      for (std::size_t j = 0; j < n; ++j) {
        m[i][j] -= factor * m[k][j];
        inverse[i][j] -= factor * inverse[k][j];
      }
    }
  }
  return true;
}

// `value` rounded to thousandths, ties to even.
long long exact_thousandths(const Rational& value) {
  const Rational scaled = value * 1000;
  mpz_class quotient;
  mpz_class remainder;
  // Floor division keeps the remainder from 0 up to the denominator for negative values too, so
  // rounding only ever goes up from the quotient. For -0.0125, scaled is -25/2: quotient -13,
  // remainder 1, a tie; -13 is odd, so the result is -12.
  mpz_fdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled.get_num_mpz_t(),
              scaled.get_den_mpz_t());
  const int versus_half = cmp(2 * remainder, scaled.get_den());
  if (versus_half > 0 || (versus_half == 0 && mpz_odd_p(quotient.get_mpz_t()) != 0)) {
    ++quotient;
  }
  return quotient.get_si();
}

// Whether ||X - T^-1||_1 / ||T^-1||_1 exceeds `bound`, exactly.
bool bound_below_error(const Matrix& x, const Rationals& exact, double bound) {
  // An infinite bound claims nothing, and a rational cannot hold infinity.
  if (std::isinf(bound)) {
    return false;
  }
  const std::size_t n = exact.size();
  Rational error_norm = 0;
  Rational exact_norm = 0;
  for (std::size_t j = 0; j < n; ++j) {
    Rational error_column = 0;
    Rational exact_column = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // A finite float is a binary fraction, so this conversion is exact; audit_one has already
      // turned away inverses that are not finite.
      const Rational value(static_cast<double>(x[i][j]));
      error_column += abs(value - exact[i][j]);
      exact_column += abs(exact[i][j]);
    }
    error_norm = error_column > error_norm ? error_column : error_norm;
    exact_norm = exact_column > exact_norm ? exact_column : exact_norm;
  }
  // Multiplied out instead of divided. A bound equal to the error holds, so the comparison is
  // strict.
  return error_norm > Rational(bound) * exact_norm;
}

// The counts of one corpus. Elements split into by_enclosure, by_exact and undecided; wrong_runs
// splits into named_runs and undecided_runs. One matrix can add several false claims, and a matrix
// can add one without counting as a run.
struct Tally {
  int runs = 0;
  int elements = 0;
  int by_enclosure = 0;
  int by_exact = 0;
  int undecided = 0;
  int wrong_runs = 0;      // runs with a printed digit that is not the exact one
  int named_runs = 0;      // ... of which the program named one
  int undecided_runs = 0;  // ... of which it said only that some were undecided
  int false_claims = 0;
};

// The working storage for one matrix. `said` and `scratch` are filled by the program's own way of
// judging, `proof` and `cells` by the audit's separate pass over the enclosures, so neither
// overwrites the other.
struct Run {
  Matrix a{};
  Matrix inverse{};
  TypedMatrixRecord typed;
  InverseProof proof;
  DigitCells cells;
  DigitFigures said;     // what the program's way reports
  InverseProof scratch;  // where it proves its own
};

// Counts a false claim and says what it was.
void false_claim(Tally& tally, const char* what, int n) {
  ++tally.false_claims;
  std::printf("false claim: %s, for a %dx%d matrix\n", what, n, n);
}

// Reads, inverts and judges the matrix of `texts` as the program does, and
// tallies its claims against the exact inverse.
void audit_one(const std::vector<std::string>& texts, int n, Tally& tally) {
  auto run = std::make_unique<Run>();
  read_typed(texts, n, run->a, run->typed);
  // The truth is built from the texts, not from run->a, so the rounding done in reading them as
  // floats counts as part of the error.
  Rationals typed(static_cast<std::size_t>(n), std::vector<Rational>(static_cast<std::size_t>(n)));
  for (std::size_t k = 0; k < texts.size(); ++k) {
    typed[k / typed.size()][k % typed.size()] = rational_of(texts[k]);
  }
  Matrix work{};
  copy_matrix(run->a, work, n);
  // Without a finite inverse there are no digits to judge, and the matrix is left out of the
  // tally.
  if (!inverse_matrix(work, run->inverse, n) || !all_finite(run->inverse, n) ||
      !all_finite(work, n)) {
    return;
  }
  ExactDetour detour(run->a, n, run->typed);
  const double said_bound = judge_printed_inverse(
      run->a, run->inverse, n, run->typed, kInverseErrorTolerance, run->said, run->scratch, detour);
  // Rounding to float can make a singular text invertible, so a matrix that got this far may still
  // have no exact inverse; the only right claim then is kSingular.
  Rationals exact;
  if (!exact_inverse(typed, exact)) {
    if (run->said.exact.outcome != ExactAnswer::Outcome::kSingular) {
      false_claim(tally, "a singular matrix not called singular", n);
    }
    return;
  }
  if (run->said.exact.outcome == ExactAnswer::Outcome::kSingular) {
    false_claim(tally, "an invertible matrix called singular", n);
    return;
  }
  // Every claim of both residuals' enclosures, as the program makes them
  // before it turns to the exact inverse.
  prove_inverse(run->a, run->inverse, n, &run->typed.deviation(), run->proof);
  DigitFigures enclosed;
  judge_by_enclosure(run->inverse, n, run->proof, false, enclosed, &run->cells);
  const DigitFigures& said = run->said;
  ++tally.runs;
  tally.elements += said.elements;
  tally.by_enclosure += said.elements - said.decided_exactly - said.undecided;
  tally.by_exact += said.decided_exactly;
  tally.undecided += said.undecided;
  int wrong = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const long long truth =
          exact_thousandths(exact[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
      const std::optional<std::int64_t> printed = printed_thousandths(run->inverse[i][j]);
      // An element with no printed thousandths counts as wrong, as does one that differs from the
      // truth.
      wrong += !printed.has_value() || *printed != truth ? 1 : 0;
      const Thousandths& cell = run->cells[i][j];
      // kOne claims a single value, kTwo that the truth is `value` or the next thousandth: with
      // value 333, a truth of 333 or 334 passes and 335 is a false claim. Other kinds are not
      // checked.
      if ((cell.kind == Thousandths::kOne && cell.value != truth) ||
          (cell.kind == Thousandths::kTwo && truth != cell.value && truth != cell.value + 1)) {
        false_claim(tally, "an enclosure's digit that is not the exact one", n);
      }
    }
  }
  // Where every element is decided, the count is exact, and each right
  // digit named is the exact one.
  if (said.undecided == 0 && said.differing != wrong) {
    false_claim(tally, "a count of differing elements that is not the exact one", n);
  }
  // `differing` can exceed the number of elements named, hence the second limit. The index runs
  // along rows: for n = 3, index 5 is row 1, column 2.
  for (int k = 0; k < said.differing && k < DigitFigures::kNamed; ++k) {
    const int index = said.named[k].index;
    const long long truth = exact_thousandths(
        exact[static_cast<std::size_t>(index / n)][static_cast<std::size_t>(index % n)]);
    if (said.named[k].right.view() != thousandths_text(static_cast<std::int64_t>(truth)).view()) {
      false_claim(tally, "a named digit that is not the exact one", n);
    }
  }
  // Checks the bound the program reports and the one from the enclosures alone; if both fail, it
  // still counts once.
  if (bound_below_error(run->inverse, exact, said_bound) ||
      bound_below_error(run->inverse, exact,
                        proved_relative_bound(run->inverse, n, run->proof, false))) {
    false_claim(tally, "a bound below the error", n);
  }
  if (wrong > 0) {
    ++tally.wrong_runs;
    tally.named_runs += said.differing > 0 ? 1 : 0;
    tally.undecided_runs += said.differing == 0 ? 1 : 0;
  }
}

// Writes `value` with `digits` significant digits, as a user would type it.
std::string typed_text(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// A random matrix with singular values spread evenly in log scale from 1 to
// 1/condition: orthogonal factors by Gram-Schmidt.
std::vector<double> with_condition(int n, double condition, std::mt19937_64& generator) {
  std::normal_distribution<double> normal;
  const auto orthogonal = [&] {
    std::vector<std::vector<double>> q(static_cast<std::size_t>(n),
                                       std::vector<double>(static_cast<std::size_t>(n)));
    for (auto& row : q) {
      for (double& x : row) {
        x = normal(generator);
      }
    }
    // Each row loses its components along the finished rows before it, with each dot product taken
    // from the row as already reduced, and is then scaled to length 1.
    for (std::size_t i = 0; i < q.size(); ++i) {
      for (std::size_t k = 0; k < i; ++k) {
        double dot = 0.0;
        for (std::size_t j = 0; j < q.size(); ++j) {
          dot += q[i][j] * q[k][j];
        }
        for (std::size_t j = 0; j < q.size(); ++j) {
          q[i][j] -= dot * q[k][j];
        }
      }
      double norm = 0.0;
      for (const double x : q[i]) {
        norm += x * x;
      }
      for (double& x : q[i]) {
        x /= std::sqrt(norm);
      }
    }
    return q;
  };
  const auto u = orthogonal();
  const auto v = orthogonal();
  std::vector<double> result(static_cast<std::size_t>(n * n), 0.0);
  for (int k = 0; k < n; ++k) {
    // For n = 3 and condition 1e4 the values are 1, 1e-2 and 1e-4. The max avoids dividing by zero
    // when n is 1.
    const double sigma = std::pow(condition, -static_cast<double>(k) / std::max(1, n - 1));
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        result[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) +
               static_cast<std::size_t>(j)] +=
            u[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] * sigma *
            v[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
      }
    }
  }
  return result;
}

void print_tally(const char* corpus, const Tally& t) {
  std::printf("%-34s %5d %8d %9d %7d %9d %5d %5d %6d %5d\n", corpus, t.runs, t.elements,
              t.by_enclosure, t.by_exact, t.undecided, t.wrong_runs, t.named_runs, t.undecided_runs,
              t.false_claims);
}

}  // namespace

// Runs three corpora, prints a line for each and returns their false claims together. All draw
// from one generator with a fixed seed, so runs repeat, but changing what one corpus draws changes
// the matrices of those after it.
int audit_digits(int per_size) {
  std::mt19937_64 generator(20261215);
  std::printf(
      "\ndigits of the inverse against the exact inverse of the typed text (rationals)\n"
      "%-34s %5s %8s %9s %7s %9s %5s %5s %6s %5s\n",
      "corpus", "runs", "elements", "enclosure", "exactly", "undecided", "wrong", "named", "unsure",
      "false");
  int false_claims = 0;
  // `make_text` must append n * n texts, row by row, to an empty vector; audit_one takes their
  // positions from that order.
  const auto corpus = [&](const char* name, int lowest, int highest, auto make_text) {
    Tally tally;
    for (int n = lowest; n <= highest; ++n) {
      for (int k = 0; k < per_size; ++k) {
        std::vector<std::string> texts;
        make_text(n, k, texts);
        audit_one(texts, n, tally);
      }
    }
    print_tally(name, tally);
    false_claims += tally.false_claims;
  };
  // Small integers can give singular matrices and exact ties, such as 1/16 = 0.0625, halfway
  // between two thousandths.
  std::uniform_int_distribution<int> small(-9, 9);
  corpus("integers -9 to 9, n = 2 to 6", 2, 6, [&](int n, int, std::vector<std::string>& texts) {
    for (int i = 0; i < n * n; ++i) {
      texts.push_back(std::to_string(small(generator)));
    }
  });
  std::uniform_int_distribution<int> hundredths(-999, 999);
  corpus("two decimals, n = 2 to 6", 2, 6, [&](int n, int, std::vector<std::string>& texts) {
    for (int i = 0; i < n * n; ++i) {
      char text[16];
      const int value = hundredths(generator);
      // The sign is written apart because integer division drops it for small values: -5 must
      // become "-0.05", but -5 / 100 is 0.
      std::snprintf(text, sizeof text, "%s%d.%02d", value < 0 ? "-" : "", std::abs(value) / 100,
                    std::abs(value) % 100);
      texts.push_back(text);
    }
  });
  std::uniform_real_distribution<double> log_condition(1.0, 10.0);
  corpus("3, 5, 7 digits, condition 1e1-1e10", 2, 20,
         [&](int n, int k, std::vector<std::string>& texts) {
           const std::vector<double> values =
               with_condition(n, std::pow(10.0, log_condition(generator)), generator);
           for (const double value : values) {
             // The digits cycle through 3, 5 and 7 with k; the factor 10 scales the whole matrix
             // and leaves its condition as it was.
             texts.push_back(typed_text(value * 10.0, 3 + 2 * (k % 3)));
           }
         });
  return false_claims;
}
