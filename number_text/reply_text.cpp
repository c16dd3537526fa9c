// The text a read took and what followed it, as a diagnostic quotes it.
#include "reply_text.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "number_scanner.h"
#include "white_space.h"

// Head and tail together hold what the scanner keeps of a reply's start, so
// a text it keeps whole fits them whole; the tail must fit in what the
// reader keeps behind its next character.
static_assert(ReplyText::kHeadLength + ReplyText::kTailLength == TakenText::kHeadKept);
static_assert(ReplyText::kTailLength <= ByteReader::kKeptBehind);
static_assert(kQuoteLookLimit < ByteReader::kPeekLimit);

void ReplyText::append(char c) {
  if (head_length < kHeadLength) {
    head[head_length++] = c;
  } else if (tail_length < kTailLength) {
    tail[tail_length++] = c;
  } else {
    std::memmove(tail, tail + 1, kTailLength - 1);
    tail[kTailLength - 1] = c;
    elided = true;
  }
}

ReplyText taken_quote(const NumberScanner& scanner) {
  ReplyText text;
  const TakenText& taken = scanner.taken();
  const auto length = static_cast<std::size_t>(taken.length);
  if (length <= TakenText::kHeadKept) {
    // A broken word takes the character that broke it, which may be white space.
    std::size_t shown = 0;
    while (shown < length && !is_white_space(taken.head[shown])) {
      ++shown;
    }
    // It fits in head and tail with nothing left out: copied whole.
    text.head_length = std::min(shown, ReplyText::kHeadLength);
    text.tail_length = shown - text.head_length;
    std::memcpy(text.head, taken.head, text.head_length);
    std::memcpy(text.tail, taken.head + text.head_length, text.tail_length);
    return text;
  }
  // Only a number is this long, and it ends right before the reader's next
  // character, which keeps its last characters behind it.
  text.head_length = ReplyText::kHeadLength;
  std::memcpy(text.head, taken.head, ReplyText::kHeadLength);
  text.elided = true;
  text.tail_length = ReplyText::kTailLength;
  for (std::size_t i = 0; i < ReplyText::kTailLength; ++i) {
    text.tail[i] = static_cast<char>(scanner.reader().behind(ReplyText::kTailLength - i));
  }
  return text;
}

ReplyText reply_quote(const NumberScanner& scanner) {
  ReplyText text = taken_quote(scanner);
  if (scanner.last_reply_place().took_space) {
    return text;  // the read took the white space that ended the reply
  }
  for (std::size_t offset = 0;; ++offset) {
    const std::optional<unsigned char> c = scanner.reader().peek_now(offset);
    if (!c.has_value() || is_white_space(*c)) {
      return text;
    }
    if (offset == kQuoteLookLimit) {
      text.cut = true;
      return text;
    }
    text.append(static_cast<char>(*c));
  }
}
