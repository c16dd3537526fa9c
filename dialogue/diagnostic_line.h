#ifndef MATINV_DIALOGUE_DIAGNOSTIC_LINE_H
#define MATINV_DIALOGUE_DIAGNOSTIC_LINE_H

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "reply_quote.h"

// Writes the diagnostic `line` on `err` once what `out` holds so far has gone
// out, so that on a console the line stands where it belongs, and at once,
// since not every C library leaves the error stream unbuffered.
inline void write_diagnostic(std::FILE* out, std::FILE* err, const char* line) {
  std::fflush(out);
  std::fputs(line, err);
  std::fflush(err);
}

// One diagnostic line under construction, in storage of its own; text
// beyond its room is dropped, so outside text cannot make it overflow.
class DiagnosticLine {
 public:
  DiagnosticLine& operator<<(std::string_view text) {
    const std::size_t room = sizeof text_ - 2 - length_;  // "\n" and the terminator
    const std::size_t count = std::min(room, text.size());
    std::copy_n(text.begin(), count, text_ + length_);
    length_ += count;
    return *this;
  }

  DiagnosticLine& operator<<(int number) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }

  // Appends outside text, then "..." when `cut`, escaped as below.
  DiagnosticLine& escaped(std::string_view text, bool cut) {
    escape_bytes(text);
    return *this << (cut ? "..." : "");
  }

  // Appends a reply's text: its head, "..." where characters between head
  // and tail are left out, its tail, and "..." where it was cut. Bytes that
  // are not printable ASCII, the double quote and the backslash are escaped
  // as in C, so that the text cannot end the quote or reach the terminal as
  // a control.
  DiagnosticLine& escaped(const ReplyText& text) {
    escape_bytes(std::string_view(text.head, text.head_length));
    *this << (text.elided ? "..." : "");
    escape_bytes(std::string_view(text.tail, text.tail_length));
    return *this << (text.cut ? "..." : "");
  }

  // Ends the line with a line feed and returns it.
  const char* finish() {
    text_[length_++] = '\n';
    text_[length_] = '\0';
    return text_;
  }

 private:
  void escape_bytes(std::string_view text) {
    constexpr std::string_view kHex = "0123456789abcdef";
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        const char pair[] = {'\\', c};
        *this << std::string_view(pair, sizeof pair);
      } else if (byte >= 0x20 && byte < 0x7F) {
        *this << std::string_view(&c, 1);
      } else {
        const char code[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        *this << std::string_view(code, sizeof code);
      }
    }
  }

  char text_[256] = {};
  std::size_t length_ = 0;
};

#endif  // MATINV_DIALOGUE_DIAGNOSTIC_LINE_H
