#ifndef MATINV_DIALOGUE_CONSOLE_INPUT_H
#define MATINV_DIALOGUE_CONSOLE_INPUT_H

#include <cstdio>

// Reads numbers from a stream the way scanf's "%d" and "%f" do, character for
// character: white space is skipped, the longest text that starts a number is
// consumed, the first character that cannot continue it is left unread, and
// a failed conversion stores nothing. Unlike scanf, memory stays bounded for
// numbers of any length, and a "%d" beyond the range of int saturates.
//
// Before it would wait for input, the reader flushes `prompts`, so a prompt
// is always visible before the program waits for its answer, and output is
// not flushed while the input already holds the answer.
class ConsoleInput {
 public:
  ConsoleInput(std::FILE* in, std::FILE* prompts) : in_(in), prompts_(prompts) {}

  // Like fscanf(in, "%d", &value) == 1.
  bool read_int(int& value);
  // Like fscanf(in, "%f", &value) == 1.
  bool read_float(float& value);
  // Like fgetc(in).
  int read_char();

 private:
  int next();
  void put_back(int c);
  int skip_space();
  bool match_word(const char* rest);

  std::FILE* in_;
  std::FILE* prompts_;
};

#endif  // MATINV_DIALOGUE_CONSOLE_INPUT_H
