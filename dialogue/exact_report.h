#ifndef MATINV_DIALOGUE_EXACT_REPORT_H
#define MATINV_DIALOGUE_EXACT_REPORT_H

#include <cstdio>

#include "big_integer.h"
#include "dialogue_options.h"
#include "digit_judgement.h"
#include "matrix.h"
#include "rational_inverse.h"
#include "typed_matrix_record.h"

// The results that --exact and --fractions print in place of single
// precision's: the exact inverse of A as typed, and A times the inverse
// printed, computed exactly.
class ExactReport {
 public:
  explicit ExactReport(DialogueOptions::Inverse style) : style_(style) {}

  // Computes the exact inverse of A as typed (`a` as stored). Where there
  // is none to print, other than for a singular A, which the dialogue says
  // as it does without the option, says why in one line on `err`. Returns
  // whether there is one to print.
  bool solve(std::FILE* out, std::FILE* err, const Matrix& a, int n,
             const TypedMatrixRecord& typed);
  // Says in one line why there is no exact inverse to print, for what
  // solve_exactly came to (or kUnavailable); nothing for a singular A.
  static void tell_why_not(std::FILE* out, std::FILE* err, const ExactAnswer& answer,
                           const Matrix& a, int n);
  // Writes the rows of the inverse, then those of the check, each element
  // rounded to three decimals with ties to even in the layout "%10.3f ",
  // or, for fractions, as p/q in lowest terms right-aligned to a common
  // width of at least 10, then one space.
  void write_inverse(std::FILE* out);
  void write_check(std::FILE* out) const;

 private:
  DialogueOptions::Inverse style_;
  int n_ = 0;
  ExactInverse exact_;
  // The inverse as printed, in thousandths, which the check multiplies.
  BigInteger printed_[MAX_DIM][MAX_DIM];
};

#endif  // MATINV_DIALOGUE_EXACT_REPORT_H
