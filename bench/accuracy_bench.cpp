// Measures how far the printed inverse can be trusted: for random matrices
// of controlled condition and for classic test matrices, the relative
// forward error and the scaled residual of inverse_matrix's result, beside
// those of Eigen's PartialPivLU<MatrixXf> and LAPACK's sgetrf + sgetri (when
// linked), against an inverse of the float matrix computed in long double;
// and the program's proved bound of its error beside the error itself.
// Then a typed corpus: matrices written with 3, 5 and 7 significant digits,
// read as the program reads them, whose error is taken against the inverse
// of the decimal text itself, computed in long double.
// Writes one CSV row per matrix and method, prints error percentiles by
// condition band, the warning rules side by side and the bound's ratio to
// the error. Exits 1 if a bound is below the error (beyond the reference's
// own precision), or a matrix without a warning has an inverse with a
// relative error above the program's tolerance, in either corpus.
//
//   accuracy_bench [--per-size N] [--csv PATH]
//
// N random matrices for each n = 2 ... 20 (default 300); a fixed seed makes
// every run the same.

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "digit_audit.h"
#include "error_bound.h"
#include "lapack.h"
#include "matrix.h"
#include "number_scanner.h"
#include "string_source.h"
#include "typed_matrix_record.h"
#include "typed_reading.h"
#include "verdict.h"

namespace {

using MatrixF = Eigen::MatrixXf;
using MatrixD = Eigen::MatrixXd;
using MatrixL = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

// The rule the program warned by before it proved a bound: a condition
// estimate of at least 2^23, the reciprocal of float's machine epsilon.
constexpr double kOldRuleFrom = 0x1p23;

// What the program says of a matrix besides printing its inverse.
enum class Verdict { kNone, kMayBeInaccurate, kNotFinite, kSingular };

const char* name_of(Verdict verdict) {
  switch (verdict) {
    case Verdict::kNone:
      return "none";
    case Verdict::kMayBeInaccurate:
      return "may-be-inaccurate";
    case Verdict::kNotFinite:
      return "not-finite";
    case Verdict::kSingular:
      return "singular";
  }
  return "?";
}

struct TestMatrix {
  std::string family;
  double target_condition;  // 0 where the family sets none
  MatrixF a;
};

// A random orthogonal matrix: the Q of a Gaussian matrix.
MatrixD random_orthogonal(int n, std::mt19937_64& generator) {
  std::normal_distribution<double> gaussian;
  MatrixD g(n, n);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      g(i, j) = gaussian(generator);
    }
  }
  return g.householderQr().householderQ();
}

// U * diag(1 ... 1/condition, spaced geometrically) * V^T in double, then
// rounded to float.
MatrixF random_with_condition(int n, double condition, std::mt19937_64& generator) {
  Eigen::VectorXd singular_values(n);
  for (int i = 0; i < n; ++i) {
    singular_values(i) = std::pow(condition, -static_cast<double>(i) / (n - 1));
  }
  const MatrixD u = random_orthogonal(n, generator);
  const MatrixD v = random_orthogonal(n, generator);
  return (u * singular_values.asDiagonal() * v.transpose()).cast<float>();
}

double binomial(int n, int k) {
  double value = 1.0;
  for (int i = 1; i <= k; ++i) {
    value = value * (n - k + i) / i;
  }
  return value;
}

// The classic test matrices of order n, built in double and rounded to float.
std::vector<TestMatrix> classic_matrices(int n, std::mt19937_64& generator) {
  const auto order = static_cast<double>(n);
  MatrixD hilbert(n, n);
  MatrixD lotkin(n, n);
  MatrixD pascal(n, n);
  MatrixD vandermonde(n, n);
  MatrixD moler(n, n);
  MatrixD kahan(n, n);
  MatrixD wilkinson(n, n);
  // Kahan's upper triangular matrix with theta = 1.2; Wilkinson's matrix
  // grows by 2^(n-1) under partial pivoting; the graded matrix spans eight
  // orders of magnitude along the diagonal, D * G * D with G Gaussian.
  const double s = std::sin(1.2);
  const double c = std::cos(1.2);
  std::normal_distribution<double> gaussian;
  MatrixD graded(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      hilbert(i, j) = 1.0 / (i + j + 1);
      lotkin(i, j) = i == 0 ? 1.0 : hilbert(i, j);
      pascal(i, j) = binomial(i + j, i);
      vandermonde(i, j) = std::pow(static_cast<double>(i) / (order - 1), n - 1 - j);
      moler(i, j) = i == j ? i + 1.0 : std::min(i, j) - 1.0;
      kahan(i, j) = std::pow(s, i) * (i == j ? 1.0 : (j > i ? -c : 0.0));
      wilkinson(i, j) = j == n - 1 || i == j ? 1.0 : (i > j ? -1.0 : 0.0);
      graded(i, j) = gaussian(generator) * std::pow(10.0, -4.0 * (i + j) / (order - 1));
    }
  }
  std::vector<TestMatrix> matrices;
  for (const auto& [family, m] : {std::pair<const char*, const MatrixD&>{"hilbert", hilbert},
                                  {"lotkin", lotkin},
                                  {"pascal", pascal},
                                  {"vandermonde", vandermonde},
                                  {"moler", moler},
                                  {"kahan", kahan},
                                  {"wilkinson", wilkinson},
                                  {"graded", graded}}) {
    matrices.push_back({family, 0.0, m.cast<float>()});
  }
  return matrices;
}

long double norm_1(const MatrixL& m) { return m.cwiseAbs().colwise().sum().maxCoeff(); }

struct Errors {
  double forward;   // ||X - inverse||_1 / ||inverse||_1, infinite if X is not finite
  double residual;  // ||A X - I||_1 / (||A||_1 ||X||_1)
};

Errors errors_of(const MatrixF& a, const MatrixF& x, const MatrixL& reference) {
  if (!x.allFinite()) {
    const double inf = std::numeric_limits<double>::infinity();
    return {inf, inf};
  }
  const MatrixL wide_a = a.cast<long double>();
  const MatrixL wide_x = x.cast<long double>();
  const MatrixL identity = MatrixL::Identity(a.rows(), a.cols());
  return {
      static_cast<double>(norm_1(wide_x - reference) / norm_1(reference)),
      static_cast<double>(norm_1(wide_a * wide_x - identity) / (norm_1(wide_a) * norm_1(wide_x)))};
}

// inverse_matrix as the program calls it, and what the program would say:
// its condition estimate and its bound are NaN where it prints no inverse.
// `right_bound` is the bound from the right residual alone, as the program
// proved it before it took the left one too.
Verdict invert_with_matinv(const MatrixF& a, MatrixF& x, double& condition, double& bound,
                           double& right_bound) {
  const int n = static_cast<int>(a.rows());
  Matrix entered{};
  Matrix work{};
  Matrix inverse{};
  Matrix check{};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      entered[i][j] = a(i, j);
    }
  }
  copy_matrix(entered, work, n);
  condition = std::numeric_limits<double>::quiet_NaN();
  bound = condition;
  right_bound = condition;
  if (!inverse_matrix(work, inverse, n)) {
    return Verdict::kSingular;
  }
  x.resize(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      x(i, j) = inverse[i][j];
    }
  }
  multiply(entered, inverse, check, n);
  // Where only the check product overflowed, the inverse is judged by its
  // bound, as the program judges it.
  if (!all_finite(inverse, n) || !all_finite(work, n)) {
    return Verdict::kNotFinite;
  }
  condition = condition_estimate(entered, inverse, n);
  bound = inverse_error_bound(entered, inverse, n);
  right_bound = residual_error_bound(entered, inverse, n, nullptr, ResidualSide::kRight);
  return bound > kInverseErrorTolerance ? Verdict::kMayBeInaccurate : Verdict::kNone;
}

MatrixF invert_with_eigen(const MatrixF& a) { return a.partialPivLu().inverse(); }

#if defined(MATINV_BENCH_LAPACK)
MatrixF invert_with_lapack(const MatrixF& a) {
  const int n = static_cast<int>(a.rows());
  MatrixF x = a;
  std::vector<int> pivots(static_cast<std::size_t>(n));
  int info = 0;
  sgetrf_(&n, &n, x.data(), &n, pivots.data(), &info);
  if (info != 0) {
    return MatrixF::Constant(n, n, std::numeric_limits<float>::quiet_NaN());
  }
  const int workspace_size = 64 * n;
  std::vector<float> workspace(static_cast<std::size_t>(workspace_size));
  sgetri_(&n, x.data(), &n, pivots.data(), workspace.data(), &workspace_size, &info);
  return x;
}
#endif

// The methods compared, matinv first: a name for the CSV and the table, and
// one for sentences.
struct Method {
  const char* name;
  const char* title;
};

const std::vector<Method>& methods() {
  static const std::vector<Method> all = {
    {"matinv", "matinv"},
    {"eigen", "Eigen"},
#if defined(MATINV_BENCH_LAPACK)
    {"lapack", "LAPACK"},
#endif
  };
  return all;
}

// What became of one matrix: matinv's verdict, condition estimate and
// bound, each method's errors, in the order of methods(), and how far the
// reference itself may be off, relative to its norm.
struct Sample {
  double condition;  // matinv's estimate; NaN where it printed no inverse
  Verdict verdict;
  double bound;        // matinv's proved bound of its error; NaN likewise
  double right_bound;  // the same from the right residual alone
  std::vector<Errors> errors;
  double reference_precision;

  bool printed_finite() const {
    return verdict == Verdict::kNone || verdict == Verdict::kMayBeInaccurate;
  }
};

struct Options {
  int per_size = 300;
  std::string csv_path = "accuracy.csv";
};

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--per-size") == 0) {
      options.per_size = std::atoi(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--csv") == 0) {
      options.csv_path = argv[i + 1];
    }
  }
  return options;
}

std::vector<TestMatrix> all_matrices(const Options& options) {
  std::mt19937_64 generator(20261215);
  std::uniform_real_distribution<double> log_condition(0.0, 10.0);
  std::vector<TestMatrix> matrices;
  for (int n = 2; n <= MAX_DIM; ++n) {
    for (int k = 0; k < options.per_size; ++k) {
      const double condition = std::pow(10.0, log_condition(generator));
      matrices.push_back({"random", condition, random_with_condition(n, condition, generator)});
    }
    for (TestMatrix& m : classic_matrices(n, generator)) {
      matrices.push_back(std::move(m));
    }
  }
  return matrices;
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

// Prints, for each band of matinv's condition estimate and for matrices
// with and without a warning, each method's median, 90th percentile and
// largest forward error.
void print_table(const std::vector<Sample>& samples) {
  struct Band {
    double from;
    double to;
    const char* label;
  };
  const Band bands[] = {{0.0, 1e2, "below 1e2"},
                        {1e2, 1e4, "1e2 to 1e4"},
                        {1e4, 1e6, "1e4 to 1e6"},
                        {1e6, kOldRuleFrom, "1e6 to 2^23"},
                        {kOldRuleFrom, 1e9, "2^23 to 1e9"},
                        {1e9, 1e12, "1e9 to 1e12"},
                        {1e12, HUGE_VAL, "from 1e12"}};
  std::printf("relative error of the inverse in the 1-norm: median / 90th percentile / largest\n");
  std::printf("%-12s %-8s %6s", "condition", "warning", "count");
  for (const Method& method : methods()) {
    std::printf("  %-26s", method.name);
  }
  std::printf("\n");
  for (const Band& band : bands) {
    for (const bool warned : {false, true}) {
      std::vector<std::vector<double>> errors(methods().size());
      for (const Sample& s : samples) {
        const bool in_band = s.condition >= band.from && s.condition < band.to;
        if (in_band && (s.verdict != Verdict::kNone) == warned) {
          for (std::size_t m = 0; m < errors.size(); ++m) {
            errors[m].push_back(s.errors[m].forward);
          }
        }
      }
      if (errors[0].empty()) {
        continue;
      }
      std::printf("%-12s %-8s %6zu", band.label, warned ? "yes" : "no", errors[0].size());
      for (const std::vector<double>& e : errors) {
        std::printf("  %8.1e %8.1e %8.1e", percentile(e, 0.5), percentile(e, 0.9),
                    percentile(e, 1.0));
      }
      std::printf("\n");
    }
  }
}

// Prints, for the old rule and for the bound against tolerances of 1e-4,
// 1e-3 and 1e-2, how many printed inverses are warned about, the largest
// error without a warning, and the warned inverses whose error is below
// 1e-4 (warnings a user need not have had).
void print_rules(const std::vector<Sample>& samples) {
  struct Rule {
    const char* name;
    double tolerance;  // of the bound; 0 for the old rule
  };
  const Rule rules[] = {{"condition >= 2^23", 0.0},
                        {"right bound > 1e-3 (before)", -1e-3},
                        {"bound > 1e-4", 1e-4},
                        {"bound > 1e-3 (the program's)", 1e-3},
                        {"bound > 1e-2", 1e-2}};
  std::printf("\n%-30s %8s %24s %26s\n", "warning rule", "warned", "largest error unwarned",
              "warned with error < 1e-4");
  for (const Rule& rule : rules) {
    int warned = 0;
    int needless = 0;
    double largest = 0.0;
    for (const Sample& s : samples) {
      if (!s.printed_finite()) {
        continue;
      }
      const double error = s.errors[0].forward;
      // A negative tolerance stands for the right residual's bound alone.
      const bool warns = rule.tolerance == 0.0  ? s.condition >= kOldRuleFrom
                         : rule.tolerance < 0.0 ? !(s.right_bound <= -rule.tolerance)
                                                : !(s.bound <= rule.tolerance);
      warned += warns ? 1 : 0;
      needless += warns && error < 1e-4 ? 1 : 0;
      largest = warns ? largest : std::max(largest, error);
    }
    std::printf("%-30s %8d %24.2g %26d\n", rule.name, warned, largest, needless);
  }
  int removed = 0;
  for (const Sample& s : samples) {
    removed += s.printed_finite() && !(s.right_bound <= kInverseErrorTolerance) &&
                       s.bound <= kInverseErrorTolerance
                   ? 1
                   : 0;
  }
  std::printf("warnings the left residual removes: %d\n", removed);
}

// Prints how the bound compares with the true error, and returns the
// number of bounds below it, beyond the reference's own precision.
int print_bound_check(const std::vector<Sample>& samples) {
  std::vector<double> ratios;  // bound / error
  double largest_error_to_bound = 0.0;
  int below = 0;
  int proved = 0;
  for (const Sample& s : samples) {
    if (!s.printed_finite() || !std::isfinite(s.bound)) {
      continue;
    }
    ++proved;
    const double error = s.errors[0].forward;
    if (s.bound < error - s.reference_precision) {
      ++below;
      std::printf("bound %.6g below the error %.6g\n", s.bound, error);
    }
    // Errors within the reference's precision say nothing of the ratio.
    if (error > s.reference_precision) {
      ratios.push_back(s.bound / error);
      largest_error_to_bound = std::max(largest_error_to_bound, error / s.bound);
    }
  }
  std::printf(
      "\nbound proved for %d inverses; bound / error, where the error is above the "
      "reference's precision: median %.3f, 90th percentile %.3f, largest %.3g\n",
      proved, percentile(ratios, 0.5), percentile(ratios, 0.9), percentile(ratios, 1.0));
  std::printf("largest error / bound: %.9f; bounds below the error: %d\n", largest_error_to_bound,
              below);
  return below;
}

// Prints the promise as measured, and returns the number of misses.
int print_summary(const std::vector<Sample>& samples) {
  std::size_t unwarned = 0;
  // matinv's error divided by each other method's, for matrices without a warning.
  std::vector<std::vector<double>> ratios(methods().size());
  const Sample* worst = nullptr;
  int misses = 0;
  int singular = 0;
  for (const Sample& s : samples) {
    singular += s.verdict == Verdict::kSingular ? 1 : 0;
    if (s.verdict != Verdict::kNone) {
      continue;
    }
    const double error = s.errors[0].forward;
    ++unwarned;
    misses += error > kInverseErrorTolerance ? 1 : 0;
    worst = worst == nullptr || error > worst->errors[0].forward ? &s : worst;
    for (std::size_t m = 1; m < ratios.size(); ++m) {
      if (s.errors[m].forward > 0.0) {
        ratios[m].push_back(error / s.errors[m].forward);
      }
    }
  }
  std::printf("\n%zu matrices; %zu without a warning, %d singular to the program\n", samples.size(),
              unwarned, singular);
  if (worst != nullptr) {
    std::printf("largest error without a warning: %.2g (condition estimate %.2g)\n",
                worst->errors[0].forward, worst->condition);
  }
  for (std::size_t m = 1; m < ratios.size(); ++m) {
    std::printf("matinv's error / %s's, without a warning: median %.2f, 90th percentile %.2f\n",
                methods()[m].title, percentile(ratios[m], 0.5), percentile(ratios[m], 0.9));
  }
  std::printf("misses (error above %g without a warning): %d\n", kInverseErrorTolerance, misses);
  return misses;
}

// One matrix of the typed corpus: its text's error, and the bounds of the
// rules compared.
struct TypedSample {
  int digits;
  double error;               // against the inverse of the decimal text; infinite if none printed
  double stored_right_bound;  // as before: the stored matrix, right residual
  double stored_bound;        // the stored matrix, both residuals
  double typed_bound;         // the typed matrix, both residuals: the program's
  double reference_precision;
};

// Writes `value` with `digits` significant digits, as a user would type it.
std::string typed_text(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// Matrices of condition 10^2 to 10^8 typed with 3, 5 and 7 significant
// digits: `per_size` of each order 2 ... 20. Writes their CSV rows.
std::vector<TypedSample> typed_corpus(int per_size, std::FILE* csv) {
  std::mt19937_64 generator(20261216);
  std::uniform_real_distribution<double> log_condition(2.0, 8.0);
  std::vector<TypedSample> samples;
  const double inf = std::numeric_limits<double>::infinity();
  for (int n = 2; n <= MAX_DIM; ++n) {
    for (int k = 0; k < per_size; ++k) {
      const int digits = 3 + 2 * (k % 3);
      const double condition = std::pow(10.0, log_condition(generator));
      const MatrixF shape = random_with_condition(n, condition, generator);
      std::vector<std::string> texts;
      MatrixL typed_value(n, n);
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          texts.push_back(typed_text(static_cast<double>(shape(i, j)), digits));
          typed_value(i, j) = std::strtold(texts.back().c_str(), nullptr);
        }
      }
      Matrix a{};
      const auto typed = std::make_unique<TypedMatrixRecord>();
      read_typed(texts, n, a, *typed);
      Matrix work{};
      Matrix inverse{};
      copy_matrix(a, work, n);
      TypedSample sample{digits, inf, inf, inf, inf, 0.0};
      const MatrixL reference = typed_value.fullPivLu().inverse();
      sample.reference_precision =
          100.0 * n * static_cast<double>(norm_1(typed_value) * norm_1(reference)) * 0x1p-64;
      if (inverse_matrix(work, inverse, n) && all_finite(inverse, n) && all_finite(work, n)) {
        MatrixL x(n, n);
        for (int i = 0; i < n; ++i) {
          for (int j = 0; j < n; ++j) {
            x(i, j) = static_cast<long double>(inverse[i][j]);
          }
        }
        sample.error = static_cast<double>(norm_1(x - reference) / norm_1(reference));
        sample.stored_right_bound =
            residual_error_bound(a, inverse, n, nullptr, ResidualSide::kRight);
        sample.stored_bound = inverse_error_bound(a, inverse, n);
        sample.typed_bound = inverse_error_bound(a, inverse, n, &typed->deviation());
      }
      std::fprintf(csv, "typed%d,%d,%.3g,%.6g,%s,matinv,%.6g,%.6g,%.6g\n", digits, n, condition,
                   std::numeric_limits<double>::quiet_NaN(),
                   sample.typed_bound > kInverseErrorTolerance ? "may-be-inaccurate" : "none",
                   sample.error, std::numeric_limits<double>::quiet_NaN(), sample.typed_bound);
      samples.push_back(sample);
    }
  }
  return samples;
}

// Prints the rules side by side on the typed corpus, judged against the
// typed matrix's exact inverse, and returns the program's failures: silent
// errors above the tolerance and bounds below the error.
int print_typed_rules(const std::vector<TypedSample>& samples) {
  struct Rule {
    const char* name;
    double TypedSample::*bound;
  };
  const Rule rules[] = {{"stored, right residual (before)", &TypedSample::stored_right_bound},
                        {"stored, both residuals", &TypedSample::stored_bound},
                        {"typed, both residuals (the program's)", &TypedSample::typed_bound}};
  std::printf(
      "\ntyped corpus: %zu matrices of 3, 5 and 7 significant digits, condition 1e2 to "
      "1e8; errors against the inverse of the decimal text\n",
      samples.size());
  std::printf("%-38s %7s %14s %14s %16s %14s %14s\n", "rule", "warned", "silent > 1e-3",
              "largest silent", "bound < error", "warned, < 1e-3", "error / bound");
  int failures = 0;
  for (const Rule& rule : rules) {
    int warned = 0;
    int silent_misses = 0;
    int below = 0;
    int needless = 0;
    double largest_ratio = 0.0;
    double largest_silent = 0.0;
    for (const TypedSample& s : samples) {
      if (!std::isfinite(s.error)) {
        continue;
      }
      const double bound = s.*rule.bound;
      const bool warns = !(bound <= kInverseErrorTolerance);
      warned += warns ? 1 : 0;
      silent_misses += !warns && s.error > kInverseErrorTolerance ? 1 : 0;
      largest_silent = warns ? largest_silent : std::max(largest_silent, s.error);
      below += bound < s.error - s.reference_precision ? 1 : 0;
      needless += warns && s.error < kInverseErrorTolerance ? 1 : 0;
      if (std::isfinite(bound) && s.error > s.reference_precision) {
        largest_ratio = std::max(largest_ratio, s.error / bound);
      }
    }
    std::printf("%-38s %7d %14d %14.2g %14d %16d %14.9f\n", rule.name, warned, silent_misses,
                largest_silent, below, needless, largest_ratio);
    if (rule.bound == &TypedSample::typed_bound) {
      failures = silent_misses + below;
    }
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  std::FILE* csv = std::fopen(options.csv_path.c_str(), "w");
  if (csv == nullptr) {
    std::perror(options.csv_path.c_str());
    return 2;
  }
  std::fprintf(csv,
               "family,n,target_condition,condition_estimate,warning,method,forward_error,"
               "residual,bound\n");
  const std::vector<TestMatrix> matrices = all_matrices(options);
  std::vector<Sample> samples;
  for (const TestMatrix& m : matrices) {
    const MatrixL wide = m.a.cast<long double>();
    const MatrixL reference = wide.fullPivLu().inverse();
    MatrixF x;
    double condition = 0.0;
    double bound = 0.0;
    double right_bound = 0.0;
    const Verdict verdict = invert_with_matinv(m.a, x, condition, bound, right_bound);
    const double inf = std::numeric_limits<double>::infinity();
    // LU in long double is off by about n * condition * 2^-64; a hundred
    // times that is a safe margin.
    const auto n = static_cast<double>(m.a.rows());
    const double reference_precision =
        100.0 * n * static_cast<double>(norm_1(wide) * norm_1(reference)) * 0x1p-64;
    Sample sample{condition, verdict, bound, right_bound, {}, reference_precision};
    sample.errors = {
      verdict == Verdict::kSingular ? Errors{inf, inf} : errors_of(m.a, x, reference),
      errors_of(m.a, invert_with_eigen(m.a), reference),
#if defined(MATINV_BENCH_LAPACK)
      errors_of(m.a, invert_with_lapack(m.a), reference),
#endif
    };
    for (std::size_t k = 0; k < methods().size(); ++k) {
      std::fprintf(csv, "%s,%d,%.3g,%.6g,%s,%s,%.6g,%.6g,%.6g\n", m.family.c_str(),
                   static_cast<int>(m.a.rows()), m.target_condition, sample.condition,
                   name_of(verdict), methods()[k].name, sample.errors[k].forward,
                   sample.errors[k].residual,
                   k == 0 ? sample.bound : std::numeric_limits<double>::quiet_NaN());
    }
    samples.push_back(std::move(sample));
  }
  const std::vector<TypedSample> typed = typed_corpus(options.per_size, csv);
  std::fclose(csv);
  print_table(samples);
  print_rules(samples);
  const int below = print_bound_check(samples);
  const int misses = print_summary(samples);
  const int typed_failures = print_typed_rules(typed);
  const int false_claims = audit_digits(options.per_size);
  return below == 0 && misses == 0 && typed_failures == 0 && false_claims == 0 ? 0 : 1;
}
