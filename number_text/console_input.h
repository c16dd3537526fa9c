#ifndef MATINV_NUMBER_TEXT_CONSOLE_INPUT_H
#define MATINV_NUMBER_TEXT_CONSOLE_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// How a read of a number ended.
enum class Reply {
  kNumber,                 // a number, then white space, the end of the input or
                           // nothing at hand yet (after a word such as nan)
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

// The text of a reply, as far as a diagnostic quotes it: the characters the
// read consumed up to white space, then those already at hand that follow
// up to white space. At most kMaxLength characters are kept; `cut` says
// that the reply went on.
struct ReplyText {
  static constexpr std::size_t kMaxLength = 24;
  char chars[kMaxLength];
  std::size_t length = 0;    // of chars
  std::size_t consumed = 0;  // of chars, those the read took
  bool cut = false;
};

// Reads numbers from a stream as scanf's "%d" and "%f" read them (in glibc's
// reading of C99), character for character:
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
// strtof on text the reader builds, which glibc, musl and MinGW-w64 round
// correctly. So the same text gives the same values on every C library.
//
// The reader reads the stream's file descriptor in blocks into a buffer of
// its own, so it knows which characters are already at hand. It never waits
// for a character that scanf would not take at that point: after nan, inf
// or infinity it looks at the next character only if it is at hand. Where
// the input can make the program wait (a terminal or a pipe, not a regular
// file), it flushes `prompts` just before a read that can wait, and only
// then, so a prompt is always visible before the program waits for its
// answer. A stream without a descriptor is read a character at a time.
//
// Characters read but not taken stay in the reader's buffer until
// give_back_unread().
class ConsoleInput {
 public:
  ConsoleInput(std::FILE* in, std::FILE* prompts);
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;

  // Like fscanf(in, "%d", &value), which stores a value where the reply is
  // one of those that stored_a_number() accepts.
  Reply read_int(int& value);
  // Like fscanf(in, "%f", &value), likewise.
  Reply read_float(float& value);
  // Like fgetc(in).
  int read_char();

  // Returns the text of the reply to the last read_int or read_float, for a
  // diagnostic, from what was read and what is at hand; it never waits.
  ReplyText last_reply_text();
  // Returns the errno of the read that failed, or 0 while none has.
  int read_error() const { return read_error_; }
  // Gives the characters read but not taken back to a regular file, so that
  // whatever reads it next starts with the first of them; the reader is
  // done then. Elsewhere they cannot be given back, and stay read.
  void give_back_unread();

 private:
  static constexpr int kNothingAtHand = -2;
  static constexpr std::size_t kBufferSize = 16384;

  bool read_more();
  int next();
  void put_back(int c);
  int peek_at_hand(std::size_t offset = 0);
  int start_reply();
  bool convert_int(int& value);
  bool read_word(int c, bool negative, float& value);
  bool match_word(const char* rest);
  bool convert_float(float& value, bool& exponent_without_digits);
  Reply finish_reply(bool stored, bool exponent_without_digits);

  std::FILE* in_;
  std::FILE* prompts_;
  int fd_;  // of `in_`, or -1 when it has none
  bool can_wait_;
  unsigned char buffer_[kBufferSize];
  std::size_t begin_ = 0;  // the next character to read
  std::size_t end_ = 0;    // one past the last one at hand
  bool at_end_ = false;
  int read_error_ = 0;
  // The first characters of the current reply, and how many it has so far.
  unsigned char reply_[ReplyText::kMaxLength] = {};
  std::int64_t reply_length_ = 0;
};

#endif  // MATINV_NUMBER_TEXT_CONSOLE_INPUT_H
