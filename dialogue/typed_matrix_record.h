#ifndef MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H
#define MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H

#include <cstdint>

#include "error_bound.h"
#include "matrix.h"
#include "number_scanner.h"
#include "rational_inverse.h"
#include "reply_text.h"

// The record of the matrix as the user typed it, beside A as stored: the
// deviation of every element's value, which the error bound takes, and,
// for each element single precision does not hold exactly, its text as a
// diagnostic quotes it and its exact value. Only what is noted is
// written, so that a record kept off the stack costs a page only where it
// is used.
class TypedMatrixRecord {
 public:
  // Whether an element's exact value is known.
  enum class Exactness : unsigned char {
    kKnown,
    kNone,     // no number was stored, or the text was nan or an infinity
    kTooLong,  // more significant digits than are kept
  };

  // Forgets every element noted, for a new matrix.
  void clear();
  // Notes element (i, j) after the scanner's read of it, which stored a
  // value or not (then the element is 0, and counts as typed so). Each
  // element is noted once after clear().
  void note(int i, int j, const NumberScanner& scanner, bool stored);

  // The deviation of the elements noted.
  const MatrixDeviation& deviation() const { return deviation_; }
  // The text of an element whose stored value differs from it.
  ReplyText text(int i, int j) const;
  bool beyond_range(int i, int j) const { return held_as_[i][j] == HeldAs::kInfinity; }
  bool stored_as_zero(int i, int j) const { return held_as_[i][j] == HeldAs::kZero; }
  // Sets `number` to the exact value of element (i, j) as typed, for `a`,
  // the matrix as stored, where it is known; its digits stay the record's.
  Exactness exact_number(int i, int j, const Matrix& a, ExactNumber& number) const;

 private:
  // How A holds an element: its value rounded (or exact), or, where the
  // text is beyond single precision's range, an infinity or a zero; or
  // what the read stored nothing for, or nan or an infinity typed.
  enum class HeldAs : unsigned char { kRounded, kInfinity, kZero, kUnread, kNotFinite };
  // Where an element's quote lies in kept_chars_, followed by its exact
  // value: its head, then its tail, then the count of its digits, the
  // digits, and a TextValueTail.
  struct QuoteSpan {
    std::uint32_t start = 0;
    std::uint8_t head = 0;
    std::uint8_t tail = 0;
    bool elided = false;
  };
  // The rest of an exact value, after its digits.
  struct TextValueTail {
    std::int64_t two_power;
    std::int64_t five_power;
    bool negative;
    bool complete;
    bool hexadecimal;
  };
  static constexpr int kHeadMax = static_cast<int>(ReplyText::kHeadLength);
  static constexpr int kQuoteMax = kHeadMax + static_cast<int>(ReplyText::kTailLength);
  static constexpr int kKeptMax =
      kQuoteMax + 1 + Mantissa::kMaxKept + static_cast<int>(sizeof(TextValueTail));
  static constexpr int kKeptRoom = MAX_DIM * MAX_DIM * kKeptMax;

  // Keeps the quote of the scanner's last read, which stored a number, as
  // taken_quote gives it, and the exact value of its text.
  void keep_text(int i, int j, const NumberScanner& scanner);
  // Keeps the quote of a text longer than the scanner keeps whole; apart,
  // so that the common case stays small. Returns its length.
  [[gnu::noinline]] int keep_long_quote(QuoteSpan& span, const NumberScanner& scanner);

  // What every inexact element writes first and together, then the texts,
  // whose room is mostly unused: so the pages written are next to each
  // other, and few.
  int kept_end_ = 0;
  HeldAs held_as_[MAX_DIM][MAX_DIM] = {};
  QuoteSpan quotes_[MAX_DIM][MAX_DIM] = {};
  MatrixDeviation deviation_ = {};
  // The quotes and exact values of inexact elements, one after another.
  char kept_chars_[kKeptRoom] = {};
};

#endif  // MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H
