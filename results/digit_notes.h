// The notes on the printed decimals of the inverse.
#ifndef MATINV_RESULTS_DIGIT_NOTES_H
#define MATINV_RESULTS_DIGIT_NOTES_H

#include <cstdio>

#include "diagnostic_line.h"
#include "digit_judgement.h"

// Tells in one line each which printed elements differ from the exact
// inverse, with the right digits, and which were left undecided and why
// (unless no bound was proved at all, which a warning says); says nothing
// where every one is right.
void tell_digits(std::FILE* out, std::FILE* err, const DigitFigures& figures, int n,
                 const ConditionFigure& condition, bool bound_proved);

// Appends "condition number about c" (in the 1-norm), or "at least c", or
// that it is estimated from the inverse printed, as `condition` is known.
DiagnosticLine& append_condition(DiagnosticLine& line, const ConditionFigure& condition);

// Appends "; the exact inverse was not computed, as ..." where it was
// sought, was not computed, and why has not been said.
DiagnosticLine& explain_no_exact_inverse(DiagnosticLine& line, const DigitFigures& figures, int n);

#endif  // MATINV_RESULTS_DIGIT_NOTES_H
