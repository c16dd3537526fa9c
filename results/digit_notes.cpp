// The notes on the printed decimals: those that differ, and those left undecided.
#include "digit_notes.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "diagnostic_line.h"
#include "thousandths.h"

DiagnosticLine& append_condition(DiagnosticLine& line, const ConditionFigure& condition) {
  if (!std::isfinite(condition.value)) {
    return line << "condition number beyond 1e+308";
  }
  char text[32];
  switch (condition.kind) {
    case ConditionFigure::Kind::kAtLeast: {
      // Two digits of a lower bound, cut, not rounded, so that they stay
      // below it: "d.d" of "d.dddddde+x". (No substr, which could throw.)
      const int length = std::snprintf(text, sizeof text, "%.6e", condition.value);
      constexpr int kCut = 3;
      constexpr int kDropped = 6;
      return line << "condition number at least " << std::string_view(text, kCut)
                  << std::string_view(text + kCut + kDropped,
                                      static_cast<std::size_t>(length - kCut - kDropped));
    }
    case ConditionFigure::Kind::kAbout:
      line << "condition number about ";
      break;
    case ConditionFigure::Kind::kFromPrinted:
      line << "condition number estimated from the inverse printed, ";
      break;
  }
  std::snprintf(text, sizeof text, "%.1e", condition.value);
  return line << text;
}

DiagnosticLine& explain_no_exact_inverse(DiagnosticLine& line, const DigitFigures& figures, int n) {
  const ExactAnswer::Outcome outcome = figures.exact.outcome;
  if ((outcome != ExactAnswer::Outcome::kUnavailable &&
       outcome != ExactAnswer::Outcome::kDeclined) ||
      figures.exact_reason_told) {
    return line;
  }
  return append_why_not_computed(line << "; the exact inverse was not computed, as ", figures.exact,
                                 n);
}

namespace {

// "inverse[1,1] prints 455.005; the exact inverse of A as typed has
// 455.000", for up to kNamed elements.
void tell_named_differences(std::FILE* out, std::FILE* err, const DigitFigures& figures, int n) {
  DiagnosticLine line;
  line << "matinv: note: ";
  const int count = figures.differing;
  const auto separator = [count](int k) { return k == 0 ? "" : k == count - 1 ? " and " : ", "; };
  for (int k = 0; k < count; ++k) {
    element_name(line << separator(k), figures.named[k].index, n, "inverse");
  }
  line << (count == 1 ? " prints " : " print ");
  for (int k = 0; k < count; ++k) {
    line << separator(k) << figures.named[k].printed.view();
  }
  line << "; the exact inverse of A as typed has ";
  for (int k = 0; k < count; ++k) {
    const DigitFigures::Difference& difference = figures.named[k];
    line << separator(k) << difference.right.view();
    if (difference.tie.length() > 0) {
      line << " (exactly " << difference.tie.view() << ", a tie, rounded to even)";
    }
  }
  write_diagnostic(out, err, line.finish());
}

void tell_many_differences(std::FILE* out, std::FILE* err, const DigitFigures& figures, int n,
                           const ConditionFigure& condition) {
  const DigitFigures::Difference& largest = figures.largest;
  DiagnosticLine line;
  // Where some were left undecided, the count is of those decided.
  const int undecided = figures.undecided;
  line << "matinv: note: " << figures.differing << " of the " << figures.elements - undecided
       << " printed elements of the inverse" << (undecided > 0 ? " whose digits were decided" : "")
       << " differ from the exact inverse of A as typed, by up to "
       << figures.largest_distance.view() << " (";
  element_name(line, largest.index, n, "inverse")
      << " prints " << largest.printed.view() << " for " << largest.right.view() << "); ";
  append_condition(line, condition);
  write_diagnostic(out, err, line.finish());
}

// Says why an undecided element's digits could not be proved, and what is
// known of them: "is 0.000 or 0.001 to three decimals, and its exact value
// is too near 0.0005 to tell which".
DiagnosticLine& describe_undecided(DiagnosticLine& line, const DigitFigures::Undecided& element) {
  if (element.too_large) {
    return line << "is 10^11 or more, beyond what the proof in double decides";
  }
  if (element.cell.kind != Thousandths::kTwo) {
    return line << "has no enclosure narrow enough";
  }
  char text[kThousandthsTextMax];
  line << "is " << std::string_view(text, format_thousandths(element.cell.value, text)) << " or ";
  line << std::string_view(text, format_thousandths(element.cell.value + 1, text))
       << " to three decimals, and its exact value is too near ";
  return line << std::string_view(text, format_boundary(element.cell.value, text))
              << " to tell which";
}

void tell_undecided(std::FILE* out, std::FILE* err, const DigitFigures& figures, int n) {
  DiagnosticLine line;
  line << "matinv: note: the digits of ";
  if (figures.undecided == 1) {
    element_name(line, figures.first_undecided.index, n, "inverse") << " could not be proved: it ";
  } else {
    line << figures.undecided << " printed elements of the inverse could not be proved; ";
    element_name(line, figures.first_undecided.index, n, "inverse") << ", for one, ";
  }
  describe_undecided(line, figures.first_undecided);
  explain_no_exact_inverse(line, figures, n);
  write_diagnostic(out, err, line.finish());
}

}  // namespace

void tell_digits(std::FILE* out, std::FILE* err, const DigitFigures& figures, int n,
                 const ConditionFigure& condition, bool bound_proved) {
  if (figures.differing > 0 && figures.differing <= DigitFigures::kNamed) {
    tell_named_differences(out, err, figures, n);
  } else if (figures.differing > DigitFigures::kNamed) {
    tell_many_differences(out, err, figures, n, condition);
  }
  // Where no bound at all could be proved, the warning says as much.
  if (figures.undecided > 0 && bound_proved) {
    tell_undecided(out, err, figures, n);
  }
}
