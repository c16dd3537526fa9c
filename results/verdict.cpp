// The lines that judge A and its results: singular, undecided, untrustworthy.
#include "verdict.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "diagnostic_line.h"
#include "digit_judgement.h"
#include "digit_notes.h"
#include "element_format.h"
#include "error_bound.h"
#include "percent_text.h"
#include "shortest_float.h"
#include "text_value.h"

namespace {

// The number of elements of an n x n matrix; none for a dimension of 0 or less.
int element_count(int n) { return n > 0 ? n * n : 0; }

// Appends `value` with the fewest significant digits, from nine on, that
// show it apart from the text of element (i, j), which it was read from,
// as numbers: "1.00000095" where the text was 1.000001, "1.000000119"
// where it was 1.000000120, which nine digits would show as the same
// number.
DiagnosticLine& append_stored(DiagnosticLine& line, float value, const TypedMatrixRecord& typed,
                              int i, int j) {
  char typed_digits[ReplyText::kHeadLength + ReplyText::kTailLength];
  TextValue typed_value;
  const bool known = typed.typed_value(i, j, typed_digits, typed_value);
  char text[32] = {};
  for (int digits = 9; digits <= 17; ++digits) {
    const int length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    TextValueReader reader(std::string_view(text, static_cast<std::size_t>(length)));
    char shown_digits[sizeof text];
    TextValue shown;
    if (!known || !reader.next(shown_digits, shown) || !same_number(typed_value, shown)) {
      break;
    }
  }
  return line << text;
}

// The digits "%10.3f" shows of `value`.
PrintedDigits digits_shown(float value) {
  char field[kElementFieldMax];
  const std::string_view text(field, format_element(value, field));
  // The field ends in the thousandths and a space: " 0.00d " or "-0.00d ".
  const std::size_t size = text.size();
  const bool below_a_hundredth = size >= 7 && text.substr(size - 6, 4) == "0.00" &&
                                 (text[size - 7] == ' ' || text[size - 7] == '-');
  return below_a_hundredth ? printed_digits(static_cast<std::uint64_t>(text[size - 2] - '0'))
                           : PrintedDigits::kMore;
}

// Says what three decimals hide where no element of a nonzero inverse
// shows more than one digit.
void tell_if_layout_hides_inverse(std::FILE* out, std::FILE* err, const Matrix& inverse, int n,
                                  ExactDetour& exact) {
  PrintedDigits most = PrintedDigits::kNone;
  float largest = 0.0F;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      most = std::max(most, digits_shown(inverse[i][j]));
      if (most == PrintedDigits::kMore) {
        return;
      }
      largest = std::fabs(inverse[i][j]) > std::fabs(largest) ? inverse[i][j] : largest;
    }
  }
  if (largest == 0.0F) {
    return;
  }
  char text[kPlainFloatMax];
  // The exact inverse is sought only here, where the note points to it.
  tell_what_three_decimals_hide(out, err, most, std::string_view(text, format_plain(largest, text)),
                                exact.answer().outcome == ExactAnswer::Outcome::kInvertible);
}

// Finds the inexact element whose deviation moves the inverse most, to
// first order |d_ij| ||X e_i|| ||e_j^T X||; false where every one is exact.
bool most_telling_element(const TypedMatrixRecord& typed, const Matrix& inverse, int n, int& row,
                          int& column) {
  double column_sums[MAX_DIM];
  double row_maxima[MAX_DIM];
  for (int k = 0; k < n; ++k) {
    column_sums[k] = 0.0;
    row_maxima[k] = 0.0;
    for (int l = 0; l < n; ++l) {
      column_sums[k] += std::fabs(static_cast<double>(inverse[l][k]));
      // Not fmax, which alone would need the maths library loaded.
      const double magnitude = std::fabs(static_cast<double>(inverse[k][l]));
      row_maxima[k] = magnitude > row_maxima[k] ? magnitude : row_maxima[k];
    }
  }
  double largest = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double effect =
          std::fabs(typed.deviation().difference[i][j]) * column_sums[i] * row_maxima[j];
      if (effect > largest) {
        largest = effect;
        row = i;
        column = j;
      }
    }
  }
  return largest > 0.0;
}

// Warns that the bound of the inverse's error, against the matrix as typed,
// exceeds the tolerance or cannot be proved; where the exact inverse was
// computed, ends by saying how to print it.
void warn_of_bound(std::FILE* out, std::FILE* err, const Matrix& a, const Matrix& inverse, int n,
                   const TypedMatrixRecord& typed, double bound, const DigitFigures& digits,
                   const ConditionFigure& condition) {
  const char* what_to_do = digits.exact.outcome == ExactAnswer::Outcome::kInvertible
                               ? "; 'matinv --exact' prints the exact inverse"
                               : "";
  DiagnosticLine line;
  line << "matinv: warning: ";
  if (std::isinf(bound)) {
    line << "no bound on the error of the inverse can be proved; A may be singular in single "
            "precision (";
    append_condition(line, condition) << ")" << what_to_do;
    explain_no_exact_inverse(line, digits, n);
    write_diagnostic(out, err, line.finish());
    return;
  }
  // The bound as a percentage, rounded up. It exceeds what it proves by a
  // relative 2^-41 at least, more than the formatter's scaling in double
  // can take off. The words follow the figure shown: from 100 % on, which
  // is shown in scientific notation, no digit stands.
  char percent[kPercentTextMax];
  const std::string_view figure(
      percent,
      format_percent(digits.bound_from_exact ? digits.error_figure : percent_rounded_up(bound),
                     percent));
  const bool no_digit = figure.find('e') != std::string_view::npos;
  line << (no_digit ? "no digit of the inverse can be trusted: it may be off by up to "
                    : "the inverse may be off by up to ")
       << figure
       << (digits.bound_from_exact ? " % (from the exact inverse of A as typed"
                                   : " % (a bound proved from the products of A and the inverse");
  int row = 0;
  int column = 0;
  const bool typed_differs = typed.deviation().any_inexact &&
                             inverse_error_bound(a, inverse, n) <= kInverseErrorTolerance &&
                             most_telling_element(typed, inverse, n, row, column);
  if (typed_differs) {
    // As stored, A's inverse would pass: the warning is about what
    // single precision did to the typed numbers.
    element_name(line << ", for A as typed: ", row * n + column, n) << " = ";
    line.escaped(typed.text(row, column));
    append_stored(line << " is stored as ", a[row][column], typed, row, column);
  }
  line << "; ";
  append_condition(line, condition) << ")" << what_to_do;
  write_diagnostic(out, err, line.finish());
}

}  // namespace

void tell_what_three_decimals_hide(std::FILE* out, std::FILE* err, PrintedDigits most,
                                   std::string_view largest, bool printable_exactly) {
  if (most == PrintedDigits::kMore) {
    return;
  }
  DiagnosticLine line;
  line << "matinv: note: every element of the inverse prints as "
       << (most == PrintedDigits::kNone ? "0.000, which three decimals cannot show"
                                        : "0.009 or less in magnitude, one digit at most, which "
                                          "hides most of its digits")
       << "; the largest is " << largest
       << (printable_exactly ? "; 'matinv --fractions' prints the inverse exactly" : "");
  write_diagnostic(out, err, line.finish());
}

void tell_values_beyond_range(std::FILE* out, std::FILE* err, const TypedMatrixRecord& typed,
                              int n) {
  // The first element beyond the range, and how many more are, of its sign
  // and of the other.
  int first = -1;
  bool first_negative = false;
  int same_sign = 0;
  int other_sign = 0;
  for (int index = 0; index < element_count(n); ++index) {
    const int i = index / n;
    const int j = index % n;
    if (!typed.beyond_range(i, j)) {
      continue;
    }
    const bool negative = typed.text(i, j).head[0] == '-';
    if (first < 0) {
      first = index;
      first_negative = negative;
    } else {
      ++(negative == first_negative ? same_sign : other_sign);
    }
  }
  if (first < 0) {
    return;
  }
  DiagnosticLine line;
  element_name(line << "matinv: ", first, n) << ": ";
  line.escaped(typed.text(first / n, first % n));
  line << " is beyond single precision (largest 3.4e+38) and is stored as "
       << (first_negative ? "-inf" : "inf");
  if (same_sign > 0) {
    line << "; so " << (same_sign == 1 ? "is " : "are ") << same_sign
         << (same_sign == 1 ? " more element" : " more elements");
  }
  if (other_sign > 0) {
    line << (same_sign > 0 ? ", and " : "; ") << other_sign
         << (other_sign == 1 ? " more element is" : " more elements are") << " stored as "
         << (first_negative ? "inf" : "-inf");
  }
  write_diagnostic(out, err, line.finish());
}

namespace {

// Opens a line about A's pivots with their cause, where there is one: the
// first element stored as 0 that was typed as something else. Returns
// whether there was one.
bool open_with_element_stored_as_zero(DiagnosticLine& line, const TypedMatrixRecord& typed, int n) {
  line << "matinv: ";
  for (int index = 0; index < element_count(n); ++index) {
    const int i = index / n;
    const int j = index % n;
    if (typed.stored_as_zero(i, j)) {
      element_name(line, index, n) << " = ";
      line.escaped(typed.text(i, j)) << " is below single precision and is stored as 0, so ";
      return true;
    }
  }
  return false;
}

// Names A: as typed, or, after a problem with the input, as read.
std::string_view name_of_a(bool as_read) {
  return as_read ? "A as read after the problem above" : "A as typed";
}

// Says that A has no inverse, for its determinant is exactly 0.
void tell_singular(std::FILE* out, std::FILE* err, bool as_read, std::string_view after) {
  DiagnosticLine line;
  line << "matinv: " << (as_read ? "A as read after the problem above" : "A")
       << " has no inverse: it is singular" << (as_read ? "" : " as typed")
       << " (its determinant is exactly 0)" << after;
  write_diagnostic(out, err, line.finish());
}

}  // namespace

void tell_no_inverse(std::FILE* out, std::FILE* err, const TypedMatrixRecord& typed, int n,
                     bool as_read, ExactDetour& exact) {
  const ExactAnswer& answer = exact.answer();
  if (answer.outcome == ExactAnswer::Outcome::kSingular) {
    tell_singular(out, err, as_read, "");
    return;
  }
  // The cause first, where an element typed is held as 0; then what it
  // means, and what to do.
  DiagnosticLine line;
  const bool cause = open_with_element_stored_as_zero(line, typed, n);
  constexpr std::string_view kNoPivot =
      "single precision cannot invert A (elimination found no nonzero pivot)";
  if (answer.outcome == ExactAnswer::Outcome::kInvertible) {
    if (cause) {
      line << kNoPivot << "; " << name_of_a(as_read)
           << " has an inverse, which 'matinv --exact' prints";
    } else {
      line << name_of_a(as_read)
           << " has an inverse, but single precision cannot compute it (elimination found no "
              "nonzero pivot); 'matinv --exact' prints it";
    }
  } else if (answer.outcome == ExactAnswer::Outcome::kDeclined ||
             answer.outcome == ExactAnswer::Outcome::kUnavailable) {
    // Undecided: A may well have an inverse.
    line << kNoPivot << ", and whether A as typed has an inverse could not be decided";
    if (!exact.reason_told()) {
      append_why_not_computed(line << ": the exact inverse was not computed, as ", answer, n);
      exact.set_reason_told();
    }
  } else if (as_read) {
    // Replies were wrong or missing: the matrix is not the one meant.
    line << "A as read after the problem above has no inverse (elimination found no nonzero "
            "pivot); mend the input and run again";
  } else if (cause) {
    line << kNoPivot;
  } else {
    line << "A has no inverse: it is singular, or too near singular for single precision "
            "(elimination found no nonzero pivot)";
  }
  write_diagnostic(out, err, line.finish());
}

namespace {

// Says that the results hold values that are not finite numbers, where
// they do; from an element typed so or beyond single precision's range.
void tell_if_not_finite(std::FILE* out, std::FILE* err, const Matrix& inverse, const Matrix& check,
                        int n, ExactDetour& exact) {
  if (all_finite(inverse, n) && all_finite(check, n)) {
    return;
  }
  DiagnosticLine line;
  line << "matinv: warning: the results contain values that are not finite numbers";
  if (exact.answer().outcome == ExactAnswer::Outcome::kInvertible) {
    line << "; 'matinv --exact' prints the exact inverse";
  }
  write_diagnostic(out, err, line.finish());
}

}  // namespace

ExitStatus warn_if_untrustworthy(std::FILE* out, std::FILE* err, const Matrix& a,
                                 const Matrix& work, const Matrix& inverse, const Matrix& check,
                                 int n, const TypedMatrixRecord& typed, bool as_read,
                                 ExactDetour& exact) {
  const bool overflowed = !all_finite(work, n) || !all_finite(inverse, n);
  if (!all_finite(a, n) || overflowed) {
    // Such results say nothing of whether A as typed has an inverse: the
    // exact inverse does, where every element typed has an exact value.
    if (exact.answer().outcome == ExactAnswer::Outcome::kSingular) {
      tell_singular(out, err, as_read, "; the numbers printed as its inverse mean nothing");
      return ExitStatus::kSingular;
    }
  }
  if (!all_finite(a, n)) {
    tell_if_not_finite(out, err, inverse, check, n, exact);
    return ExitStatus::kCompleted;
  }
  // From finite elements, a value that is not finite comes of overflow.
  if (overflowed) {
    DiagnosticLine line;
    line << "matinv: warning: the inverse cannot be trusted: numbers in the elimination grew "
            "beyond single precision's range; scaling A by a power of ten may avoid it";
    if (exact.answer().outcome == ExactAnswer::Outcome::kInvertible) {
      line << ", and 'matinv --exact' prints the exact inverse";
    }
    write_diagnostic(out, err, line.finish());
    return ExitStatus::kCompleted;
  }
  if (!all_finite(check, n)) {
    write_diagnostic(out, err,
                     "matinv: warning: the check product overflowed single precision's range; "
                     "the inverse is judged by its bound alone\n");
  }
  // The full proof is not on the stack, whose clash protection would touch
  // every page of it: most inverses are settled by the right residual
  // alone, and a fresh page costs more than the arithmetic. Zero,
  // constant-initialized, so that no guard runs and no page is used before
  // it is.
  constinit static InverseProof proof;
  DigitFigures digits;
  const double bound =
      judge_printed_inverse(a, inverse, n, typed, kInverseErrorTolerance, digits, proof, exact);
  if (digits.exact.outcome == ExactAnswer::Outcome::kSingular) {
    tell_singular(out, err, as_read, "; the numbers printed as its inverse are rounding noise");
    return ExitStatus::kSingular;
  }
  const ConditionFigure condition = condition_figure(a, inverse, n, typed.deviation(), digits);
  if (bound <= kInverseErrorTolerance) {
    tell_if_layout_hides_inverse(out, err, inverse, n, exact);
  } else {
    warn_of_bound(out, err, a, inverse, n, typed, bound, digits, condition);
  }
  tell_digits(out, err, digits, n, condition, !std::isinf(bound));
  return ExitStatus::kCompleted;
}
