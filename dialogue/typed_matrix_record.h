#ifndef MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H
#define MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H

#include <cstdint>

#include "error_bound.h"
#include "matrix.h"
#include "number_scanner.h"
#include "reply_text.h"

// The record of the matrix as the user typed it, beside A as stored: the
// deviation of every element's value, which the error bound takes, and the
// text of each element single precision does not hold exactly, as a
// diagnostic quotes it. Only what is noted is written, so that a record
// kept off the stack costs a page only where it is used.
class TypedMatrixRecord {
 public:
  // Forgets every element noted, for a new matrix.
  void clear();
  // Notes element (i, j) after the scanner's read of it, which stored a
  // value or not (then the element is 0, and counts as typed so). Each
  // element is noted once after clear().
  void note(int i, int j, const NumberScanner& scanner, bool stored);

  // The deviation of the elements noted.
  const MatrixDeviation& deviation() const { return deviation_; }
  // Sets `fine` to the deviation of the leading n x n elements with every
  // element's difference to about 106 bits, where its text allows
  // (refined_difference), for `a`, the matrix as stored; costly, so only
  // on demand.
  void fine_deviation(const Matrix& a, int n, FineMatrixDeviation& fine) const;
  // The text of an element whose stored value differs from it.
  ReplyText text(int i, int j) const;
  bool beyond_range(int i, int j) const { return held_as_[i][j] == HeldAs::kInfinity; }
  bool stored_as_zero(int i, int j) const { return held_as_[i][j] == HeldAs::kZero; }

 private:
  // How A holds an element: its value rounded (or exact), or, where the
  // text is beyond single precision's range, an infinity or a zero.
  enum class HeldAs : unsigned char { kRounded, kInfinity, kZero };
  // Where an element's quote lies in quote_chars_: its head, then its
  // tail, then, for an elided one whose text is refinable, its decimal.
  struct QuoteSpan {
    std::uint16_t start = 0;
    std::uint8_t head = 0;
    std::uint8_t tail = 0;
    bool elided = false;
    bool decimal_kept = false;
  };
  static constexpr int kHeadMax = static_cast<int>(ReplyText::kHeadLength);
  static constexpr int kQuoteMax = kHeadMax + static_cast<int>(ReplyText::kTailLength);
  static constexpr int kKeptMax = kQuoteMax + static_cast<int>(sizeof(RefinableDecimal));
  static constexpr int kQuoteRoom = MAX_DIM * MAX_DIM * kKeptMax;

  // Keeps the quote of the scanner's last read, which stored a number, as
  // taken_quote gives it; an elided one keeps the text's decimal too,
  // which its quote has lost.
  void keep_quote(int i, int j, const NumberScanner& scanner);
  // The same for a text longer than the scanner keeps whole; apart, so
  // that the common case stays small.
  [[gnu::noinline]] void keep_long_quote(QuoteSpan& span, const NumberScanner& scanner);
  // The decimal of element (i, j)'s text, from its quote.
  RefinableDecimal decimal(int i, int j) const;

  // What every inexact element writes first and together, then the quotes,
  // whose room is mostly unused: so the pages written are next to each
  // other, and few.
  int quote_end_ = 0;
  HeldAs held_as_[MAX_DIM][MAX_DIM] = {};
  QuoteSpan quotes_[MAX_DIM][MAX_DIM] = {};
  MatrixDeviation deviation_ = {};
  // The quotes of inexact elements, one after another; each element's
  // digits, for refinement, are read again from them.
  char quote_chars_[kQuoteRoom] = {};
};

#endif  // MATINV_DIALOGUE_TYPED_MATRIX_RECORD_H
