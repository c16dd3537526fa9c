#ifndef MATINV_DIALOGUE_CONSOLE_INPUT_H
#define MATINV_DIALOGUE_CONSOLE_INPUT_H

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

// Reads numbers from a stream the way scanf's "%d" and "%f" do, character for
// character: white space is skipped, the longest text that starts a number is
// consumed, the first character that cannot continue it is left unread, and
// a failed conversion stores nothing. Unlike scanf, memory stays bounded for
// numbers of any length, and a "%d" beyond the range of int saturates.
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

#endif  // MATINV_DIALOGUE_CONSOLE_INPUT_H
