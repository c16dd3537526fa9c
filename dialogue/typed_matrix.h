#ifndef MATINV_DIALOGUE_TYPED_MATRIX_H
#define MATINV_DIALOGUE_TYPED_MATRIX_H

#include "matrix.h"
#include "number_scanner.h"
#include "reply_quote.h"

// The matrix as the user typed it, beside A as stored: what single
// precision did to each element's value, and the text of each element it
// does not hold exactly, as a diagnostic quotes it.
class TypedMatrix {
 public:
  // Notes element (i, j) after the scanner's read of it, which stored a
  // value or not (then the element is 0, and counts as typed so).
  void note(int i, int j, const NumberScanner& scanner, bool stored);

  const TypedDeviation& deviation() const { return deviation_; }
  // The text of an element whose stored value differs from it.
  const ReplyText& text(int i, int j) const { return texts_[i][j]; }
  bool beyond_range(int i, int j) const { return fates_[i][j] == Fate::kBeyondRange; }
  bool stored_as_zero(int i, int j) const { return fates_[i][j] == Fate::kStoredAsZero; }

 private:
  enum class Fate : unsigned char { kHeld, kBeyondRange, kStoredAsZero };

  TypedDeviation deviation_{};
  ReplyText texts_[MAX_DIM][MAX_DIM];
  Fate fates_[MAX_DIM][MAX_DIM] = {};
};

#endif  // MATINV_DIALOGUE_TYPED_MATRIX_H
