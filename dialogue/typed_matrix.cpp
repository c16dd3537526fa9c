/*
 * Records how one element's stored value differs from its typed text, resetting the entry first so
 * that both early returns leave zero deviation.
 */
#include "typed_matrix.h"

void TypedMatrix::note(int i, int j, const NumberScanner& scanner, bool stored) {
  deviation_.difference[i][j] = 0.0;
  deviation_.error[i][j] = 0.0;
  fates_[i][j] = Fate::kHeld;
  if (!stored) {
    return;
  }
  const TextDeviation& deviation = scanner.deviation();
  if (deviation.exact) {
    return;
  }
  // Only an element that single precision does not hold is ever named.
  texts_[i][j] = taken_quote(scanner);
  // Not cleared by later notes: one inexact element marks the whole matrix.
  deviation_.any_inexact = true;
  deviation_.difference[i][j] = deviation.difference;
  deviation_.error[i][j] = deviation.difference_error;
  fates_[i][j] = deviation.beyond_range     ? Fate::kBeyondRange
                 : deviation.stored_as_zero ? Fate::kStoredAsZero
                                            : Fate::kHeld;
}
