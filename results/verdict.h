// The lines that judge A and its results.
#ifndef MATINV_RESULTS_VERDICT_H
#define MATINV_RESULTS_VERDICT_H

// The lines that judge A and its results, and the status they give.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "exact_detour.h"
#include "exit_status.h"
#include "matrix.h"
#include "typed_matrix_record.h"

// The proved error bound above which the program warns that the inverse
// may be inaccurate.
inline constexpr double kInverseErrorTolerance = 1e-3;

// The lines on standard error that judge the matrix and its results; each
// flushes `out` first, so that it stands after what was printed before.

// How many digits the "%10.3f" layout shows of an element: none (0.000),
// one (0.001 to 0.009 in magnitude), or more.
enum class PrintedDigits { kNone, kOne, kMore };

// The thousandths printed, `thousandths` in magnitude, as PrintedDigits.
constexpr PrintedDigits printed_digits(std::uint64_t thousandths) {
  return thousandths == 0   ? PrintedDigits::kNone
         : thousandths <= 9 ? PrintedDigits::kOne
                            : PrintedDigits::kMore;
}

// Says what three decimals hide where no element of a nonzero inverse
// shows more than `most` digits: every element prints as 0.000, or as
// 0.009 or less; `largest` (its text) is the largest in magnitude. Points
// to the exact print where `printable_exactly`. Says nothing where some
// element shows more.
void tell_what_three_decimals_hide(std::FILE* out, std::FILE* err, PrintedDigits most,
                                   std::string_view largest, bool printable_exactly);

// Names the first element typed beyond single precision's range, which A
// holds as an infinity, and how many more there are.
void tell_values_beyond_range(std::FILE* out, std::FILE* err, const TypedMatrixRecord& typed,
                              int n);

// Says that no inverse could be computed in single precision, and why: A as
// typed is singular, or it has an inverse that --exact prints, or the
// exact inverse could not decide, and why not; naming an element typed too
// small for single precision, which A holds as 0, if there is one. With
// `as_read` (a reply was not cleanly a number) the line speaks of A as the
// dialogue read it.
void tell_no_inverse(std::FILE* out, std::FILE* err, const TypedMatrixRecord& typed, int n,
                     bool as_read, ExactDetour& exact);

// Warns, in one line each, where the printed results cannot be trusted or
// cannot show the inverse: they hold infinities or NaNs (of an element
// typed so, or beyond single precision's range), the elimination
// overflowed, the proved bound of the inverse's error against the matrix
// as typed exceeds kInverseErrorTolerance (or none can be proved), or three
// decimals show every element of a nonzero inverse as 0; notes name the
// printed digits that are not the exact inverse's. Where A as typed is
// singular, says that instead (of A as read, with `as_read`, as
// tell_no_inverse does), and returns kSingular; else kCompleted.
ExitStatus warn_if_untrustworthy(std::FILE* out, std::FILE* err, const Matrix& a,
                                 const Matrix& work, const Matrix& inverse, const Matrix& check,
                                 int n, const TypedMatrixRecord& typed, bool as_read,
                                 ExactDetour& exact);

#endif  // MATINV_RESULTS_VERDICT_H
