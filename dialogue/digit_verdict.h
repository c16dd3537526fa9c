#ifndef MATINV_DIALOGUE_DIGIT_VERDICT_H
#define MATINV_DIALOGUE_DIGIT_VERDICT_H

#include <cstdint>
#include <cstdio>

#include "error_bound.h"
#include "matrix.h"
#include "rounding_cell.h"
#include "typed_matrix_record.h"

// The figures of a judgement of the inverse's printed decimals (see
// DigitReport), apart from its cells: all that the program's words need.
struct DigitFigures {
  // An element whose printed thousandths differ from the right ones.
  struct Difference {
    int index;  // in row order
    std::int64_t printed;
    std::int64_t right;
  };
  // An element whose digits could not be proved.
  struct Undecided {
    int index = -1;
    Thousandths cell;        // what is known of its rounding
    bool too_large = false;  // 10^11 or more: a double cannot carry its third decimal
  };
  static constexpr int kNamed = 3;

  int elements = 0;
  int proved_by_float = 0;    // by the float inverse's residuals
  int proved_by_refined = 0;  // by the refined inverse's
  int differing = 0;
  Difference named[kNamed] = {};  // the first differing ones
  Difference largest = {};        // the one that differs most
  int undecided = 0;
  Undecided first_undecided;
  // The relative bound the refined inverse proves, where it was computed.
  double refined_bound = 0.0;
  bool refined = false;
};

// The printed decimals of the inverse judged against those of the exact
// inverse of A as typed, rounded to three decimals with ties to even: each
// element proved right, proved to differ (with the right digits), or not
// decided; the figures, and what is proved of each element.
struct DigitReport : DigitFigures {
  // What is proved of each element's thousandths, in the leading n x n
  // block only.
  Thousandths cells[MAX_DIM][MAX_DIM];
};

// Judges every printed decimal of `inverse`, from what the float inverse's
// residuals prove (`proof`) and, where that leaves an element undecided,
// from an inverse refined in double; a tie that binary holds is decided
// where the row or the column of the inverse is shown exact.
void judge_digits(const Matrix& a, const Matrix& inverse, int n, const TypedMatrixRecord& typed,
                  const InverseProof& proof, DigitReport& report);

// Proves what judging every printed decimal of `inverse` takes, judges them
// as the program does, sets `figures`, and returns the relative bound
// proved of the inverse's error. First the right residual alone, unscaled
// (prove_cells_from_right), which settles most inverses: every element
// decided and the bound within `tolerance`; `proof` is then left as it
// was. Where that does not settle it, both residuals in full
// (prove_inverse, into `proof`), judge_digits, and the smallest bound
// (proved_relative_bound). What the program says is the same either way.
double prove_digits(const Matrix& a, const Matrix& inverse, int n, const TypedMatrixRecord& typed,
                    double tolerance, DigitFigures& figures, InverseProof& proof);

// Returns the smallest relative bound proved of the inverse's error in the
// 1-norm: from each residual's norm, from its enclosure of every element,
// and from the refined inverse's enclosure where it was computed.
double proved_relative_bound(const Matrix& inverse, int n, const InverseProof& proof,
                             const DigitReport& digits);

// Tells in one line each which printed elements differ from the exact
// inverse, with the right digits, and which could not be proved (unless no
// bound was proved at all, which a warning says); says nothing where every
// one is proved. `condition` is the condition estimate.
void tell_digits(std::FILE* out, std::FILE* err, const DigitFigures& report, int n,
                 double condition, bool bound_proved);

#endif  // MATINV_DIALOGUE_DIGIT_VERDICT_H
