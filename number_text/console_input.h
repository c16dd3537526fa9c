#ifndef MATINV_NUMBER_TEXT_CONSOLE_INPUT_H
#define MATINV_NUMBER_TEXT_CONSOLE_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>  // EOF
#include <optional>

#include "byte_source.h"

// How a read of a number ended.
enum class Reply {
  kNumber,                 // a number, then white space, the end of the input or
                           // nothing available yet (after a word such as nan)
  kTrailingText,           // a number, then other text, which is left unread
  kExponentWithoutDigits,  // a number whose exponent has no digits ("1e",
                           // "2.5E+"): the part before it was stored
  kNotANumber,             // no number here; nothing was stored
  kEndOfInput,             // the input ended before any text; nothing was stored
  kReadError,              // the input could not be read; nothing was stored
};

// Returns whether a read that ended with `reply` stored a value.
inline bool stored_a_number(Reply reply) {
  return reply == Reply::kNumber || reply == Reply::kTrailingText ||
         reply == Reply::kExponentWithoutDigits;
}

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

// Where the last reply stood among the words of the input.
struct ReplyPlace {
  bool after_space = false;  // white space or the end came before its text
  bool took_space = false;   // the read took the white space after it, or met the end
};

// Reads numbers from a byte source as scanf's "%d" and "%f" read them (in
// glibc's reading of C99), character for character:
//   - Consumed: white space (space, \t, \n, \v, \f, \r), then the longest
//     text that is a number or the start of one. For "%d": a sign, decimal
//     digits. For "%f": a sign, then decimal digits with a point and an
//     exponent (e, a sign, digits), or 0x, hexadecimal digits with a point
//     and a binary exponent (p, a sign, digits), or inf, infinity or nan in
//     any case; each part after the first digit optional.
//   - Left unread: the first character that cannot continue the number. A
//     character that breaks a word ("nax") is consumed with it, and so is a
//     sign or a point read before a character that is no digit.
//   - Stored: the value rounded to the nearest float, ties to even, or an
//     infinity or a zero beyond the range of float; for "%d", saturated to
//     the range of int. A failed read stores nothing.
// Numbers of any length are read in bounded memory. The scanning and the
// common short decimals are the reader's own; other numbers are rounded by
// strtof on text the reader builds, which glibc and MinGW-w64 round
// correctly. So the same text gives the same values on each of them.
//
// The reader reads the source in blocks into a buffer of its own. It waits
// only for a character that scanf would take at that point: after nan, inf
// or infinity it looks at the next character only if the source has it
// available now, and so do the diagnostics' quotes. So the same bytes, once
// they are available, read the same however the source cut them into reads.
// Characters read but not taken stay in the buffer until give_back_unread().
class ConsoleInput {
 public:
  // The size of the blocks the reader asks its source for.
  static constexpr std::size_t kBlockSize = 16384;

  explicit ConsoleInput(ByteSource& source);
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;
  ~ConsoleInput();

  // Like fscanf(in, "%d", &value), which stores a value where the reply is
  // one of those that stored_a_number() accepts.
  Reply read_int(int& value);
  // Like fscanf(in, "%f", &value), likewise.
  Reply read_float(float& value);
  // Like fgetc(in).
  int read_char();

  // Returns the text that the last read_int or read_float took, up to
  // white space.
  ReplyText taken_text() const;
  // Returns that text followed by what the source has available now up to
  // white space; it never waits.
  ReplyText reply_text();
  ReplyPlace last_reply_place() const { return place_; }
  // Returns the errno of the read that failed, or 0 while none has.
  int read_error() const { return error_; }
  // Gives the characters read but not taken back to the source; the reader
  // is done then.
  void give_back_unread();

 private:
  // Characters kept before the next one to read when the buffer moves: the
  // one put_back() may restore, and the tail of a long reply.
  static constexpr std::size_t kKeptBehind = ReplyText::kTailLength + 8;
  // How far a quote looks into what follows a reply.
  static constexpr std::size_t kQuoteLookLimit = 64;

  bool fill(bool wait);
  bool at_end() const { return ended_ && begin_ == end_; }
  int next();
  void put_back(int c);
  std::optional<unsigned char> peek_now(std::size_t offset = 0);
  int start_reply();
  bool convert_int(int& value);
  bool read_word(int c, bool negative, float& value);
  bool match_word(const char* rest);
  bool convert_float(float& value, bool& exponent_without_digits);
  Reply finish_reply(bool stored, bool exponent_without_digits);

  ByteSource& source_;
  unsigned char* buffer_;  // the block buffer, or fallback_ where none could be had
  std::size_t capacity_;
  unsigned char fallback_[256];
  std::size_t begin_ = 0;  // the next character to read
  std::size_t end_ = 0;    // one past the last one read from the source
  bool ended_ = false;     // the source has ended, or failed
  int error_ = 0;
  // The first characters of the current reply, and how many it has so far.
  unsigned char reply_[ReplyText::kHeadLength + ReplyText::kTailLength] = {};
  std::int64_t reply_length_ = 0;
  ReplyPlace place_;
};

#endif  // MATINV_NUMBER_TEXT_CONSOLE_INPUT_H
