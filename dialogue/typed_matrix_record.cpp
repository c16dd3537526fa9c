#include "typed_matrix_record.h"

void TypedMatrixRecord::note(int i, int j, const NumberScanner& scanner, bool stored) {
  deviation_.difference[i][j] = 0.0;
  deviation_.error[i][j] = 0.0;
  deviation_.difference_low[i][j] = 0.0;
  deviation_.fine_error[i][j] = 0.0;
  text_deviations_[i][j] = {};
  held_as_[i][j] = HeldAs::kRounded;
  if (!stored) {
    return;
  }
  const TextDeviation& deviation = scanner.deviation();
  if (deviation.exact) {
    return;
  }
  text_deviations_[i][j] = deviation;
  // Only an element that single precision does not hold is ever named.
  texts_[i][j] = taken_quote(scanner);
  deviation_.any_inexact = true;
  deviation_.difference[i][j] = deviation.difference;
  deviation_.error[i][j] = deviation.difference_error;
  deviation_.fine_error[i][j] = deviation.fine_error;
  held_as_[i][j] = deviation.beyond_range     ? HeldAs::kInfinity
                   : deviation.stored_as_zero ? HeldAs::kZero
                                              : HeldAs::kRounded;
}

void TypedMatrixRecord::fine_deviation(MatrixDeviation& fine) const {
  fine = deviation_;
  for (int i = 0; i < MAX_DIM; ++i) {
    for (int j = 0; j < MAX_DIM; ++j) {
      if (text_deviations_[i][j].refinable) {
        TextDeviation refined = text_deviations_[i][j];
        refine_deviation(refined);
        fine.difference_low[i][j] = refined.difference_low;
        fine.fine_error[i][j] = refined.fine_error;
      }
    }
  }
}
