#ifndef MATINV_NUMBER_TEXT_CONSOLE_INPUT_H
#define MATINV_NUMBER_TEXT_CONSOLE_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// How a read of a number ended.
enum class Reply {
  kNumber,        // a number, then white space or the end of the input
  kTrailingText,  // a number, then other text, which is left unread
  kNotANumber,    // no number here; nothing was stored
  kEndOfInput,    // the input ended before any text; nothing was stored
};

// Returns whether a read that ended with `reply` stored a value.
inline bool stored_a_number(Reply reply) {
  return reply == Reply::kNumber || reply == Reply::kTrailingText;
}

// The text of a reply, as far as a diagnostic quotes it: the characters the
// read consumed, then those that follow up to the next white space. At most
// kMaxLength characters are kept; `cut` says that the reply went on.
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
// Where the input can make the program wait (a terminal or a pipe, not a
// regular file), the reader flushes `prompts` before each read, so a prompt
// is always visible before the program waits for its answer.
//
// Characters left unread are kept by the reader itself, so only its own
// reads see them again.
class ConsoleInput {
 public:
  ConsoleInput(std::FILE* in, std::FILE* prompts);

  // Like fscanf(in, "%d", &value), which stores a value where this returns
  // kNumber or kTrailingText.
  Reply read_int(int& value);
  // Like fscanf(in, "%f", &value), likewise.
  Reply read_float(float& value);
  // Like fgetc(in).
  int read_char();

  // Returns the text of the reply to the last read_int or read_float, for a
  // diagnostic. It looks ahead at the text that follows, up to white space,
  // and leaves it unread.
  ReplyText last_reply_text();

 private:
  void show_prompts();
  int next();
  void put_back(int c);
  int peek();
  int start_reply();
  bool convert_int(int& value);
  bool convert_float(float& value);
  Reply finish_reply(bool stored);
  bool match_word(const char* rest);

  std::FILE* in_;
  std::FILE* prompts_;
  bool can_wait_;
  // Characters put back, the next one to read last.
  static constexpr std::size_t kMaxPending = ReplyText::kMaxLength + 2;
  unsigned char pending_[kMaxPending] = {};
  std::size_t pending_count_ = 0;
  bool at_end_ = false;
  // The first characters of the current reply, and how many it has so far.
  unsigned char reply_[ReplyText::kMaxLength] = {};
  std::int64_t reply_length_ = 0;
};

#endif  // MATINV_NUMBER_TEXT_CONSOLE_INPUT_H
