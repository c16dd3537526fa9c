// The record of the matrix as typed: each inexact element's quote and exact value.
#include "typed_matrix_record.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "memory_exhausted.h"
#include "text_value.h"

void TypedMatrixRecord::clear() {
  deviation_.any_inexact = false;
  kept_end_ = 0;
}

void TypedMatrixRecord::note(int i, int j, const NumberScanner& scanner, bool stored) {
  deviation_.difference[i][j] = 0.0;
  deviation_.error[i][j] = 0.0;
  held_as_[i][j] = stored ? HeldAs::kRounded : HeldAs::kUnread;
  if (!stored) {
    return;
  }
  const TextDeviation& deviation = scanner.deviation();
  if (deviation.exact) {
    return;
  }
  // Only an element that single precision does not hold is ever named, or
  // needs its text for its exact value.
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
  const int start = kept_end_;
  if (start + kKeptMax > kKeptRoom) {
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
  std::memcpy(kept_chars_ + start, taken.head, kQuoteMax);
  const int head = shown < kHeadMax ? shown : kHeadMax;
  span = {static_cast<std::uint32_t>(start), static_cast<std::uint8_t>(head),
          static_cast<std::uint8_t>(shown - head), false};
  kept_end_ += shown;
}

void TypedMatrixRecord::keep_long_quote(QuoteSpan& span, const NumberScanner& scanner) {
  const int start = kept_end_;
  const ReplyText quote = taken_quote(scanner);
  std::memcpy(kept_chars_ + start, quote.head, quote.head_length);
  std::memcpy(kept_chars_ + start + quote.head_length, quote.tail, quote.tail_length);
  span = {static_cast<std::uint32_t>(start), static_cast<std::uint8_t>(quote.head_length),
          static_cast<std::uint8_t>(quote.tail_length), true};
  // The exact value after the quote: the digits' count, the digits, the rest.
  const TextValue value = scanner.exact_value();
  char* at = kept_chars_ + start + quote.head_length + quote.tail_length;
  *at++ = static_cast<char>(value.digits.size());
  std::memcpy(at, value.digits.data(), value.digits.size());
  at += value.digits.size();
  const TextValueTail tail{value.two_power, value.five_power, value.negative, value.complete,
                           value.base == 16};
  std::memcpy(at, &tail, sizeof tail);
  kept_end_ = static_cast<int>(at - kept_chars_) + static_cast<int>(sizeof tail);
}

ReplyText TypedMatrixRecord::text(int i, int j) const {
  const QuoteSpan& span = quotes_[i][j];
  ReplyText quote;
  quote.head_length = span.head;
  quote.tail_length = span.tail;
  quote.elided = span.elided;
  std::memcpy(quote.head, kept_chars_ + span.start, span.head);
  std::memcpy(quote.tail, kept_chars_ + span.start + span.head, span.tail);
  return quote;
}

TypedMatrixRecord::Exactness TypedMatrixRecord::exact_numbers(
    const Matrix& a, int n, ExactNumber (&numbers)[MAX_DIM][MAX_DIM], DigitRoom& room,
    int& element) const {
  // The quotes that are whole texts, to be read again, one after another.
  const int count = n > 0 ? n * n : 0;
  char* texts = static_cast<char*>(allocate(static_cast<std::size_t>(count) * (kQuoteMax + 1) + 1));
  std::size_t length = 0;
  for (int index = 0; index < count; ++index) {
    const QuoteSpan& span = quotes_[index / n][index % n];
    if (is_inexact(index / n, index % n) && !span.elided) {
      std::memcpy(texts + length, kept_chars_ + span.start, span.head + span.tail);
      length += span.head + span.tail;
      texts[length++] = ' ';
    }
  }
  TextValueReader reader(std::string_view(texts, length));
  Exactness exactness = Exactness::kKnown;
  for (int index = 0; index < count && exactness == Exactness::kKnown; ++index) {
    element = index;
    exactness = exact_number(index / n, index % n, a, reader, numbers[index / n][index % n],
                             room[index / n][index % n]);
  }
  std::free(texts);
  return exactness;
}

TypedMatrixRecord::Exactness TypedMatrixRecord::exact_number(int i, int j, const Matrix& a,
                                                             TextValueReader& reader,
                                                             ExactNumber& number,
                                                             char* room) const {
  if (held_as_[i][j] == HeldAs::kUnread) {
    return Exactness::kNone;
  }
  if (!is_inexact(i, j)) {
    // The float is the text's value; an infinity or nan so held was typed so.
    if (!std::isfinite(a[i][j])) {
      return Exactness::kNone;
    }
    number = exact_float(a[i][j]);
    return Exactness::kKnown;
  }
  TextValue value;
  if (!kept_value(i, j, reader, room, value)) {
    return Exactness::kNone;
  }
  if (!value.complete) {
    return Exactness::kTooLong;
  }
  number = {value, 0};
  return Exactness::kKnown;
}

bool TypedMatrixRecord::kept_value(int i, int j, TextValueReader& reader, char* room,
                                   TextValue& value) const {
  const QuoteSpan& span = quotes_[i][j];
  if (!span.elided) {
    return reader.next(room, value);
  }
  const char* at = kept_chars_ + span.start + span.head + span.tail;
  const auto digits = static_cast<unsigned char>(*at++);
  TextValueTail tail{};
  std::memcpy(&tail, at + digits, sizeof tail);
  value = {std::string_view(at, digits),
           tail.hexadecimal ? 16 : 10,
           tail.two_power,
           tail.five_power,
           tail.negative,
           tail.complete};
  return true;
}

bool TypedMatrixRecord::typed_value(int i, int j,
                                    char (&room)[ReplyText::kHeadLength + ReplyText::kTailLength],
                                    TextValue& value) const {
  const QuoteSpan& span = quotes_[i][j];
  TextValueReader reader(std::string_view(kept_chars_ + span.start, span.head + span.tail));
  return is_inexact(i, j) && kept_value(i, j, reader, room, value);
}
