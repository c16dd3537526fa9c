// The exact detour: whether A as typed is singular, invertible or undecided.
#ifndef MATINV_RESULTS_EXACT_DETOUR_H
#define MATINV_RESULTS_EXACT_DETOUR_H

// The one place that decides, for a run, whether A as typed is singular,
// invertible or undecided: it computes the exact inverse at most once, the
// first time it is asked, and the verdict, the digit judgement and the
// report of --exact ask it.

#include "big_integer.h"
#include "diagnostic_line.h"
#include "matrix.h"
#include "rational_inverse.h"
#include "typed_matrix_record.h"

// What came of seeking the exact inverse of A as typed.
struct ExactAnswer {
  enum class Outcome {
    kNotSought,
    kNoExactValue,  // an element is nan, an infinity, or was not read
    kDeclined,      // A's numbers are too long to invert exactly in time
    kUnavailable,   // the big integers' library could not be loaded
    kSingular,      // det A = 0 exactly: A has no inverse
    kInvertible,
  };
  // Why a decline.
  enum class Decline {
    kNone,
    kTooManyDigits,  // `element` has more significant digits than are kept
    kExponent,       // `element`'s exponent is beyond the limit
    kTooLong,        // the whole would take too long
  };
  Outcome outcome = Outcome::kNotSought;
  Decline decline = Decline::kNone;
  // kNoExactValue, kTooManyDigits and kExponent: the first such element in
  // row order; else -1.
  int element = -1;
};

class ExactDetour {
 public:
  // For A as stored (`a`, which outlives the detour) and as typed; a
  // dimension outside 1 to MAX_DIM is never sought. With `fractions` the
  // inverse is to be written as fractions, which its budget counts.
  ExactDetour(const Matrix& a, int n, const TypedMatrixRecord& typed, bool fractions = false)
      : a_(a), n_(n), typed_(typed), fractions_(fractions) {}
  ExactDetour(const ExactDetour&) = delete;
  ExactDetour& operator=(const ExactDetour&) = delete;
  ~ExactDetour();

  // What A as typed is; seeks the exact inverse on the first call.
  const ExactAnswer& answer();
  // Whether the reason for answer() has been said to the user already.
  bool reason_told() const { return reason_told_; }
  void set_reason_told() { reason_told_ = true; }

  // After kInvertible: the exact inverse.
  const ExactInverse& inverse() const;
  // After kInvertible: row i of A as typed, read afresh from its texts,
  // over a common denominator (exact_row); independent of the integer
  // matrix that the inverse inverts.
  void typed_row(int i, BigInteger (&numerators)[MAX_DIM], BigInteger& denominator) const;

 private:
  // What a sought answer keeps: off the stack, which only the runs that
  // seek it pay for.
  struct Work;

  const Matrix& a_;
  int n_;
  const TypedMatrixRecord& typed_;
  bool fractions_;
  ExactAnswer answer_;
  bool reason_told_ = false;
  Work* work_ = nullptr;
};

// Appends why the exact inverse was not computed, for an answer that is
// kDeclined or kUnavailable: "it would take too long", "GMP's library
// could not be loaded".
DiagnosticLine& append_why_not_computed(DiagnosticLine& line, const ExactAnswer& answer, int n);

#endif  // MATINV_RESULTS_EXACT_DETOUR_H
