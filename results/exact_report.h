// The report of --exact and --fractions.
#ifndef MATINV_RESULTS_EXACT_REPORT_H
#define MATINV_RESULTS_EXACT_REPORT_H

#include <cstdio>

#include "big_integer.h"
#include "dialogue_options.h"
#include "exact_detour.h"
#include "matrix.h"
#include "rational_inverse.h"

// The results that --exact and --fractions print in place of single
// precision's: the exact inverse of A as typed, and A as typed, each
// element read afresh from its text, times the inverse printed, computed
// exactly.
class ExactReport {
 public:
  ExactReport(DialogueOptions::Inverse style, ExactDetour& exact, int n);
  ExactReport(const ExactReport&) = delete;
  ExactReport& operator=(const ExactReport&) = delete;
  ~ExactReport();

  // Whether A as typed has an exact inverse to print. Where there is none,
  // other than for a singular A, which the dialogue says as it does
  // without the option, says why in one line on `err`. `a` is A as stored.
  // Asked before a report is made: a report holds big integers, which
  // cannot be had where GMP's library is missing.
  static bool solve(std::FILE* out, std::FILE* err, const Matrix& a, int n, ExactDetour& exact);
  // Writes the rows of the inverse, then those of the check, each element
  // rounded to three decimals with ties to even in the layout "%10.3f ",
  // or, for fractions, as p/q in lowest terms right-aligned to a common
  // width of at least 10, then one space.
  void write_inverse(std::FILE* out);
  void write_check(std::FILE* out);
  // Where no element of the inverse printed shows more than one digit
  // (0.000 to 0.009 in magnitude), says so, as the run without the option
  // does.
  void tell_if_layout_hides_inverse(std::FILE* out, std::FILE* err) const;

 private:
  // An n x n matrix of fractions.
  struct Fractions;
  // Fractions for the inverse, then the check, made once: their big
  // integers' pages are the cost.
  Fractions& fractions();

  DialogueOptions::Inverse style_;
  ExactDetour& exact_;
  int n_;
  // The check's element (i, j) in 128-bit integers, `row` row i of A over
  // `denominator`, where every term fits: rounded to thousandths, and
  // whether the value is negative. False where a term does not fit.
  bool check_in_128_bits(const std::int64_t (&row)[MAX_DIM], std::int64_t denominator, int j,
                         std::int64_t& rounded, bool& negative) const;

  // The inverse as printed, in thousandths, which the check multiplies;
  // also in 64 bits, where it fits.
  BigInteger printed_[MAX_DIM][MAX_DIM];
  std::int64_t printed_small_[MAX_DIM][MAX_DIM] = {};
  bool printed_fits_[MAX_DIM][MAX_DIM] = {};
  Fractions* fractions_ = nullptr;
};

#endif  // MATINV_RESULTS_EXACT_REPORT_H
