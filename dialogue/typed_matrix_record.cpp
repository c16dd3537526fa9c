#include "typed_matrix_record.h"

void TypedMatrixRecord::note(int i, int j, const NumberScanner& scanner, bool stored) {
  deviation_.difference[i][j] = 0.0;
  deviation_.error[i][j] = 0.0;
  deviation_.difference_low[i][j] = 0.0;
  deviation_.fine_error[i][j] = 0.0;
  decimals_[i][j].refinable = false;
  held_as_[i][j] = HeldAs::kRounded;
  if (!stored) {
    return;
  }
  const TextDeviation& deviation = scanner.deviation();
  if (deviation.exact) {
    return;
  }
  decimals_[i][j] = deviation.decimal;
  // Only an element that single precision does not hold is ever named.
  texts_[i][j] = keep_taken(scanner);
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
      double low = 0.0;
      double error = 0.0;
      if (refined_difference(decimals_[i][j], low, error)) {
        fine.difference_low[i][j] = low;
        fine.fine_error[i][j] = error;
      }
    }
  }
}
