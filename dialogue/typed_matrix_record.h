#ifndef MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H
#define MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H

#include "error_bound.h"
#include "number_scanner.h"
#include "reply_text.h"

// The record of the matrix as the user typed it, beside A as stored: the
// deviation of every element's value, which the error bound takes, and the
// text of each element single precision does not hold exactly, as a
// diagnostic quotes it.
class TypedMatrixRecord {
 public:
  // Notes element (i, j) after the scanner's read of it, which stored a
  // value or not (then the element is 0, and counts as typed so).
  void note(int i, int j, const NumberScanner& scanner, bool stored);

  const MatrixDeviation& deviation() const { return deviation_; }
  // Sets `fine` to the deviation with every element's difference to about
  // 106 bits, where its text allows (refine_deviation); costly, so only
  // on demand.
  void fine_deviation(MatrixDeviation& fine) const;
  // The text of an element whose stored value differs from it.
  ReplyText text(int i, int j) const { return quote_kept(texts_[i][j]); }
  bool beyond_range(int i, int j) const { return held_as_[i][j] == HeldAs::kInfinity; }
  bool stored_as_zero(int i, int j) const { return held_as_[i][j] == HeldAs::kZero; }

 private:
  // How A holds an element: its value rounded (or exact), or, where the
  // text is beyond single precision's range, an infinity or a zero.
  enum class HeldAs : unsigned char { kRounded, kInfinity, kZero };

  MatrixDeviation deviation_{};
  RefinableDecimal decimals_[MAX_DIM][MAX_DIM];
  KeptText texts_[MAX_DIM][MAX_DIM];  // set for inexact elements only
  HeldAs held_as_[MAX_DIM][MAX_DIM] = {};
};

#endif  // MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H
