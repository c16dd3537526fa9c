// The text a read took and what followed it, as a diagnostic quotes it.
#ifndef MATINV_NUMBER_TEXT_REPLY_TEXT_H
#define MATINV_NUMBER_TEXT_REPLY_TEXT_H

#include <cstddef>
#include <cstdint>

class NumberScanner;

// The text the last read took: its first kHeadKept characters and its
// length. A longer text ends right before the reader's next character, so
// its last ones are still there to see (ByteReader::behind).
struct TakenText {
  static constexpr std::size_t kHeadKept = 24;
  unsigned char head[kHeadKept] = {};
  std::int64_t length = 0;
};

// The text of a reply as a diagnostic quotes it: its first kHeadLength
// characters and its last kTailLength, with `elided` saying that some
// between them are left out.
struct ReplyText {
  static constexpr std::size_t kHeadLength = 16;
  static constexpr std::size_t kTailLength = 8;
  char head[kHeadLength] = {};
  std::size_t head_length = 0;
  char tail[kTailLength] = {};
  std::size_t tail_length = 0;
  bool elided = false;  // characters between head and tail are left out
  bool cut = false;     // the reply goes on beyond the last one looked at

  // Appends `c` to the text.
  void append(char c);
};

// How far a quote looks into what follows the text a read took.
inline constexpr std::size_t kQuoteLookLimit = 64;

// Returns the text that the scanner's last read took, up to white space.
ReplyText taken_quote(const NumberScanner& scanner);
// Returns that text followed by what has arrived after it, up to white
// space and at most kQuoteLookLimit characters; it never waits, so it may
// hold less of a reply than arrives later.
ReplyText reply_quote(const NumberScanner& scanner);

#endif  // MATINV_NUMBER_TEXT_REPLY_TEXT_H
