// The judgement of the printed decimals, and the texts its notes quote.
#ifndef MATINV_RESULTS_DIGIT_JUDGEMENT_H
#define MATINV_RESULTS_DIGIT_JUDGEMENT_H

// The judgement of every printed decimal of the inverse: by the enclosures
// that the residuals prove, and, where they leave one open, by the exact
// inverse of A as typed.

#include <cstdint>
#include <limits>
#include <string_view>

#include "error_bound.h"
#include "exact_detour.h"
#include "matrix.h"
#include "percent_text.h"
#include "rational_inverse.h"
#include "rounding_cell.h"
#include "typed_matrix_record.h"

// A number with three decimals ("455.000", "-0.000"), as a note quotes
// it: whole, however long, in room of its own where it is long.
class ThousandthsText {
 public:
  ThousandthsText() = default;
  ThousandthsText(const ThousandthsText& other) { *this = other; }
  ThousandthsText& operator=(const ThousandthsText& other);
  ~ThousandthsText();

  // Sets the text.
  void assign(std::string_view text);
  std::string_view view() const { return {data(), length_}; }
  std::size_t length() const { return length_; }

 private:
  const char* data() const { return long_text_ != nullptr ? long_text_ : short_text_; }

  static constexpr std::size_t kShortRoom = 40;
  char short_text_[kShortRoom] = {};
  char* long_text_ = nullptr;
  std::size_t length_ = 0;
};

// Writes `thousandths` / 1000 with three decimals.
ThousandthsText thousandths_text(std::int64_t thousandths);
ThousandthsText thousandths_text(const BigInteger& thousandths);
// The text that "%10.3f" prints for `value`, without its padding: the
// sign of a zero included ("-0.000").
ThousandthsText printed_text(float value);

// The judgement of the inverse's printed decimals against those of the
// exact inverse of A as typed, rounded to three decimals with ties to
// even: each element proved right, proved to differ (with the right
// digits), or undecided; all that the notes need. (clang-tidy 14 takes the
// loop variable of the implicit copy of its arrays for a name of ours.)
struct DigitFigures {  // NOLINT(bugprone-reserved-identifier)
  // An element whose printed thousandths differ from the right ones.
  struct Difference {
    int index = -1;  // in row order
    ThousandthsText printed;
    ThousandthsText right;
    // Where the exact value lies on a rounding boundary, which rounds to
    // the even neighbour: that value, with four decimals ("0.0005").
    ThousandthsText tie;
  };
  // An element whose digits were left undecided.
  struct Undecided {
    int index = -1;
    Thousandths cell;        // what is known of its rounding
    bool too_large = false;  // 10^11 or more, which the enclosure does not decide
  };
  static constexpr int kNamed = 3;

  int elements = 0;
  int proved_by_enclosure = 0;  // by the float inverse's residuals
  int decided_exactly = 0;      // by the exact inverse
  int differing = 0;
  Difference named[kNamed] = {};  // the first differing ones
  Difference largest = {};        // the one that differs most
  ThousandthsText largest_distance;
  int undecided = 0;
  Undecided first_undecided;
  ExactAnswer exact;               // where the exact inverse was sought
  bool exact_reason_told = false;  // why it was not computed has been said
  // The bound returned is the true error's, from the exact inverse, where
  // that is below what the enclosures prove; then `error_figure` is the
  // true error as a percentage, rounded up, decided exactly.
  bool bound_from_exact = false;
  PercentFigure error_figure;
  // What is proved of ||T^-1||_1, T = A as typed: bounds from the
  // enclosures, or, where the exact inverse was computed, its own norm
  // within a relative 2^-48 either way; 0 and +infinity where nothing is.
  double inverse_norm_low = 0.0;
  double inverse_norm_high = std::numeric_limits<double>::infinity();
};

// The condition number of A as typed in the 1-norm, ||T||_1 ||T^-1||_1, as
// far as the judgement knows it: within a factor of 2 (kAbout), from below
// (kAtLeast), or, where nothing is proved of T^-1, estimated from the
// inverse printed, which may be far below the truth (kFromPrinted).
struct ConditionFigure {
  enum class Kind { kAbout, kAtLeast, kFromPrinted };
  Kind kind = Kind::kFromPrinted;
  double value = 0.0;
};
ConditionFigure condition_figure(const Matrix& a, const Matrix& inverse, int n,
                                 const MatrixDeviation& typed, const DigitFigures& figures);

// What each element's enclosure proves of its rounding, for an audit.
using DigitCells = Thousandths[MAX_DIM][MAX_DIM];

// Judges every printed decimal of `inverse` from the enclosures of
// `proof`, the right one alone where `right_only`: each element is
// decided where an enclosure lies in one rounding cell. Sets `cells`, where
// given, to what was proved of each.
void judge_by_enclosure(const Matrix& inverse, int n, const InverseProof& proof, bool right_only,
                        DigitFigures& figures, DigitCells* cells = nullptr);

// Judges every printed decimal of `inverse` from `exact`, the exact
// inverse of A as typed: every element decided. Sets `values` to the exact
// inverse's elements in double, each within a relative 2^-50
// (approximate_quotient).
void judge_by_exact_inverse(const Matrix& inverse, int n, const ExactInverse& exact,
                            DigitFigures& figures, Square& values);

// Returns the smallest relative bound of the inverse's error in the 1-norm
// that `proof` proves (its right side alone where `right_only`): from each
// residual's norm and from its enclosure of every element.
double proved_relative_bound(const Matrix& inverse, int n, const InverseProof& proof,
                             bool right_only);

// Bounds of a relative error, low <= high, and of the exact inverse's
// 1-norm it is relative to.
struct ErrorRange {
  double low = 0.0;
  double high = 0.0;
  double norm_low = 0.0;
  double norm_high = 0.0;
};

// Returns bounds, within a relative 2^-40 or so, of the relative error of
// `inverse` in the 1-norm against the exact inverse, and of that inverse's
// norm (0 and +infinity where it is not finite), from its elements in
// double as judge_by_exact_inverse gives them: against the exact inverse's
// own norm, which relative_error_bound, from an enclosure, has only from
// below through the float inverse's, and so bounds less tightly.
ErrorRange exact_relative_error(const Matrix& inverse, int n, const Square& exact_values);

// Judges the printed decimals of `inverse` as the program does, sets
// `figures` and returns the relative bound of the inverse's error: first
// the right residual alone, unscaled, which settles most inverses (every
// element decided and the bound within `tolerance`); else both residuals
// with scaling, into `proof`; and where that leaves an element undecided
// or proves no bound, the exact inverse, which decides every element and
// bounds the error by the true one; or finds A singular
// (figures.exact.outcome).
double judge_printed_inverse(const Matrix& a, const Matrix& inverse, int n,
                             const TypedMatrixRecord& typed, double tolerance,
                             DigitFigures& figures, InverseProof& proof, ExactDetour& exact);

#endif  // MATINV_RESULTS_DIGIT_JUDGEMENT_H
