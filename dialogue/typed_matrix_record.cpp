#include "typed_matrix_record.h"

#include <cmath>
#include <cstring>
#include <string_view>

void TypedMatrixRecord::clear() {
  deviation_.any_inexact = false;
  quote_end_ = 0;
}

void TypedMatrixRecord::note(int i, int j, const NumberScanner& scanner, bool stored) {
  deviation_.difference[i][j] = 0.0;
  deviation_.error[i][j] = 0.0;
  held_as_[i][j] = HeldAs::kRounded;
  if (!stored) {
    return;
  }
  const TextDeviation& deviation = scanner.deviation();
  if (deviation.exact) {
    return;
  }
  // Only an element that single precision does not hold is ever named.
  keep_quote(i, j, scanner);
  deviation_.any_inexact = true;
  deviation_.difference[i][j] = deviation.difference;
  deviation_.error[i][j] = deviation.difference_error;
  held_as_[i][j] = deviation.beyond_range     ? HeldAs::kInfinity
                   : deviation.stored_as_zero ? HeldAs::kZero
                                              : HeldAs::kRounded;
}

void TypedMatrixRecord::keep_quote(int i, int j, const NumberScanner& scanner) {
  QuoteSpan& span = quotes_[i][j];
  span = {};
  const int start = quote_end_;
  if (start + kKeptMax > kQuoteRoom) {
    return;  // only where one element is noted twice: no quote rather than a wrong one
  }
  const TakenText& taken = scanner.taken();
  if (taken.length > static_cast<std::int64_t>(TakenText::kHeadKept)) {
    keep_long_quote(span, scanner);
    return;
  }
  // As taken_quote shows it, without building it: a read that stored a
  // number took no white space, so its whole text, which fits head and
  // tail. All the characters kept are copied in one move; the next quote
  // overwrites what follows this one.
  static_assert(TakenText::kHeadKept == kQuoteMax);
  const auto shown = static_cast<int>(taken.length);
  std::memcpy(quote_chars_ + start, taken.head, kQuoteMax);
  const int head = shown < kHeadMax ? shown : kHeadMax;
  span = {static_cast<std::uint16_t>(start), static_cast<std::uint8_t>(head),
          static_cast<std::uint8_t>(shown - head), false, false};
  quote_end_ += shown;
}

void TypedMatrixRecord::keep_long_quote(QuoteSpan& span, const NumberScanner& scanner) {
  const int start = quote_end_;
  const ReplyText quote = taken_quote(scanner);
  std::memcpy(quote_chars_ + start, quote.head, quote.head_length);
  std::memcpy(quote_chars_ + start + quote.head_length, quote.tail, quote.tail_length);
  const auto length = static_cast<int>(quote.head_length + quote.tail_length);
  const RefinableDecimal& decimal = scanner.deviation().decimal;
  span = {static_cast<std::uint16_t>(start), static_cast<std::uint8_t>(quote.head_length),
          static_cast<std::uint8_t>(quote.tail_length), true, decimal.refinable};
  if (decimal.refinable) {
    std::memcpy(quote_chars_ + start + length, &decimal, sizeof decimal);
  }
  quote_end_ += length + (decimal.refinable ? static_cast<int>(sizeof decimal) : 0);
}

ReplyText TypedMatrixRecord::text(int i, int j) const {
  const QuoteSpan& span = quotes_[i][j];
  ReplyText quote;
  quote.head_length = span.head;
  quote.tail_length = span.tail;
  quote.elided = span.elided;
  std::memcpy(quote.head, quote_chars_ + span.start, span.head);
  std::memcpy(quote.tail, quote_chars_ + span.start + span.head, span.tail);
  return quote;
}

RefinableDecimal TypedMatrixRecord::decimal(int i, int j) const {
  const QuoteSpan& span = quotes_[i][j];
  RefinableDecimal decimal;
  if (span.decimal_kept) {
    std::memcpy(&decimal, quote_chars_ + span.start + span.head + span.tail, sizeof decimal);
  } else if (!span.elided) {
    decimal = refinable_decimal(std::string_view(quote_chars_ + span.start, span.head + span.tail));
  }
  return decimal;
}

void TypedMatrixRecord::fine_deviation(const Matrix& a, int n, FineMatrixDeviation& fine) const {
  fine.any_inexact = deviation_.any_inexact;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      fine.difference[i][j] = deviation_.difference[i][j];
      fine.error[i][j] = deviation_.error[i][j];
      fine.difference_low[i][j] = 0.0;
      fine.fine_error[i][j] = deviation_.error[i][j];
      if (deviation_.error[i][j] == 0.0) {
        continue;  // exact, or beyond range: no quote kept
      }
      // The text's double: the stored value plus the difference, which is
      // exact (their difference is).
      const double wide = std::fabs(static_cast<double>(a[i][j]) + deviation_.difference[i][j]);
      double low = 0.0;
      double error = 0.0;
      if (refined_difference(decimal(i, j), wide, low, error)) {
        fine.difference_low[i][j] = low;
        fine.fine_error[i][j] = error;
      }
    }
  }
}
