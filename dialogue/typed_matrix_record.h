// The record of the matrix as typed, beside A as stored.
#ifndef MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H
#define MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H

#include <cstdint>

#include "error_bound.h"
#include "matrix.h"
#include "number_scanner.h"
#include "rational_inverse.h"
#include "reply_text.h"
#include "text_value.h"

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
  // Sets `value` to the exact value of element (i, j)'s text, one that
  // single precision does not hold exactly; its digits are kept in `room`
  // or by the record. False where there is none.
  bool typed_value(int i, int j, char (&room)[ReplyText::kHeadLength + ReplyText::kTailLength],
                   TextValue& value) const;
  // Room for the digits of every element's exact value, where they are
  // read again from its quote.
  using DigitRoom = char[MAX_DIM][MAX_DIM][ReplyText::kHeadLength + ReplyText::kTailLength];
  // Sets `numbers` to the exact values of the leading n x n elements as
  // typed, for `a`, the matrix as stored, where all are known; their
  // digits are kept in `room` or by the record. Otherwise returns how the
  // first in row order that is not known stands, and sets `element` to its
  // index.
  Exactness exact_numbers(const Matrix& a, int n, ExactNumber (&numbers)[MAX_DIM][MAX_DIM],
                          DigitRoom& room, int& element) const;

 private:
  // How A holds an element: its value rounded (or exact), or, where the
  // text is beyond single precision's range, an infinity or a zero; or
  // nothing read, which the dialogue leaves 0.
  enum class HeldAs : unsigned char { kRounded, kInfinity, kZero, kUnread };
  // Where an element's quote lies in kept_chars_: its head, then its tail;
  // an elided one is followed by its exact value, which the quote has lost:
  // the count of its digits, the digits, and a TextValueTail.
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

  // Whether element (i, j)'s text is not exactly its float: then its quote
  // is kept.
  bool is_inexact(int i, int j) const {
    return deviation_.error[i][j] != 0.0 || held_as_[i][j] == HeldAs::kInfinity ||
           held_as_[i][j] == HeldAs::kZero;
  }
  // The exact value of inexact element (i, j)'s text: its quote read again
  // by `reader` where it is whole, in turn, its digits into `room`; else
  // the value kept with it.
  bool kept_value(int i, int j, TextValueReader& reader, char* room, TextValue& value) const;
  // The exact value of element (i, j), its quote read again by `reader`
  // where it is whole, in turn, its digits into `room`.
  Exactness exact_number(int i, int j, const Matrix& a, TextValueReader& reader,
                         ExactNumber& number, char* room) const;
  // Keeps the quote of the scanner's last read, which stored a number, as
  // taken_quote gives it.
  void keep_quote(int i, int j, const NumberScanner& scanner);
  // The same for a text longer than the scanner keeps whole, with the exact
  // value of its text; apart, so that the common case stays small.
  [[gnu::noinline]] void keep_long_quote(QuoteSpan& span, const NumberScanner& scanner);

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
