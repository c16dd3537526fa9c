// The notes on the printed decimals of the inverse.
#ifndef MATINV_RESULTS_DIGIT_NOTES_H
#define MATINV_RESULTS_DIGIT_NOTES_H

#include <cstdio>

#include "digit_judgement.h"

// Tells in one line each which printed elements differ from the exact
// inverse, with the right digits, and which were left undecided and why
// (unless no bound was proved at all, which a warning says); says nothing
// where every one is right. `condition` is the condition estimate.
void tell_digits(std::FILE* out, std::FILE* err, const DigitFigures& figures, int n,
                 double condition, bool bound_proved);

#endif  // MATINV_RESULTS_DIGIT_NOTES_H
