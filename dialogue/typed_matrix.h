#ifndef MATINV_DIALOGUE_TYPED_MATRIX_H
#define MATINV_DIALOGUE_TYPED_MATRIX_H

#include "matrix.h"
#include "number_scanner.h"
#include "reply_quote.h"

// The matrix as the user typed it, beside A as stored: each element's text
// as a diagnostic quotes it, and what single precision did to its value.
class TypedMatrix {
 public:
  // Notes element (i, j) after the scanner's read of it, which stored a
  // value or not (then the element is 0, and counts as typed so).
  void note(int i, int j, const NumberScanner& scanner, bool stored);

  const TypedDeviation& deviation() const { return deviation_; }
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
