#include "reply_text.h"

#include <cstring>
#include <optional>

#include "number_scanner.h"
#include "white_space.h"

// The head and tail must fit in what the scanner keeps of a reply's start
// and the reader keeps behind its next character.
static_assert(ReplyText::kHeadLength + ReplyText::kTailLength <= TakenText::kHeadKept);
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
    for (std::size_t i = 0; i < length && !is_white_space(taken.head[i]); ++i) {
      text.append(static_cast<char>(taken.head[i]));
    }
    return text;
  }
  // Only a number is this long, and it ends right before the reader's next
  // character, which keeps its last characters behind it.
  for (std::size_t i = 0; i < ReplyText::kHeadLength; ++i) {
    text.append(static_cast<char>(taken.head[i]));
  }
  text.elided = true;
  for (std::size_t i = ReplyText::kTailLength; i > 0; --i) {
    text.append(static_cast<char>(scanner.reader().behind(i)));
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
