// The diagnostic line on standard error: built whole, escaped, written after standard output.
#ifndef MATINV_DIALOGUE_DIAGNOSTIC_LINE_H
#define MATINV_DIALOGUE_DIAGNOSTIC_LINE_H

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "memory_exhausted.h"
#include "reply_text.h"

// Writes the diagnostic `line` on `err` once what `out` holds so far has gone
// out, so that on a console the line stands where it belongs, and at once,
// since not every C library leaves the error stream unbuffered.
inline void write_diagnostic(std::FILE* out, std::FILE* err, const char* line) {
  std::fflush(out);
  std::fputs(line, err);
  std::fflush(err);
}

// One diagnostic line under construction, as long as what it says: in
// room of its own, which grows on the heap past what most lines need.
class DiagnosticLine {
 public:
  DiagnosticLine() = default;
  DiagnosticLine(const DiagnosticLine&) = delete;
  DiagnosticLine& operator=(const DiagnosticLine&) = delete;
  ~DiagnosticLine() {
    if (text_ != inline_text_) {
      std::free(text_);
    }
  }

  DiagnosticLine& operator<<(std::string_view text) {
    make_room(text.size());
    std::copy_n(text.begin(), text.size(), text_ + length_);
    length_ += text.size();
    return *this;
  }

  DiagnosticLine& operator<<(int number) { return append_number(number); }
  DiagnosticLine& operator<<(std::size_t number) { return append_number(number); }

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

  // Ends the line with a line feed, and returns it.
  const char* finish() {
    make_room(2);
    text_[length_++] = '\n';
    text_[length_] = '\0';
    return text_;
  }

 private:
  template <typename Number>
  DiagnosticLine& append_number(Number number) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }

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

  // Makes room for `count` more characters.
  void make_room(std::size_t count) {
    if (length_ + count <= capacity_) {
      return;
    }
    const std::size_t capacity = std::max(2 * capacity_, length_ + count);
    char* text = static_cast<char*>(allocate(capacity));
    std::copy_n(text_, length_, text);
    if (text_ != inline_text_) {
      std::free(text_);
    }
    text_ = text;
    capacity_ = capacity;
  }

  char inline_text_[256] = {};
  char* text_ = inline_text_;
  std::size_t capacity_ = sizeof inline_text_;
  std::size_t length_ = 0;
};

// Appends the name "A[row,column]" of element `index`, in row order, of an
// n x n matrix, or that of the matrix named `matrix`.
inline DiagnosticLine& element_name(DiagnosticLine& line, int index, int n,
                                    std::string_view matrix = "A") {
  return line << matrix << "[" << index / n + 1 << "," << index % n + 1 << "]";
}

// Flushes `out` and returns 0, or the errno of the flush that failed.
inline int flush_output(std::FILE* out) {
  errno = 0;
  return std::fflush(out) == 0 ? 0 : errno;
}

// Says that `out` could not be written, with the system's reason where
// `reason`, the errno of the last flush, gives one.
inline void tell_output_error(std::FILE* out, std::FILE* err, int reason) {
  DiagnosticLine line;
  line << "matinv: error writing the results";
  if (reason != 0) {
    line << ": " << std::strerror(reason);
  }
  write_diagnostic(out, err, line.finish());
}

// Appends the name of the question a reply answered: "the dimension" for
// an `index` below 0, else that of element `index` of A.
inline DiagnosticLine& reply_name(DiagnosticLine& line, int index, int n) {
  return index < 0 ? line << "the dimension" : element_name(line, index, n);
}

// Whether `text` is a number written with thousands separators, as
// "1,000" or "-12,345,678.5": one to three digits, then groups of a comma
// and three digits.
inline bool has_thousands_separators(std::string_view text) {
  std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const auto digits_from = [&text](std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      ++end;
    }
    return end - from;
  };
  const std::size_t leading = digits_from(at);
  if (leading < 1 || leading > 3) {
    return false;
  }
  at += leading;
  bool grouped = false;
  while (at < text.size() && text[at] == ',' && digits_from(at + 1) == 3) {
    at += 4;
    grouped = true;
  }
  return grouped && (at == text.size() || text[at] == '.');
}

// Whether `text` names a matrix's size, as "2x2", "3X3" or "4*4": digits,
// a times sign, digits.
inline bool is_a_size(std::string_view text) {
  const std::size_t sign = text.find_first_of("xX*");
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  return sign != std::string_view::npos && sign > 0 && sign + 1 < text.size() &&
         is_digit(text[sign - 1]) && is_digit(text[sign + 1]);
}

// Appends a hint for what a reply that is not a number holds, for the forms
// users paste: a NUL byte, which a UTF-16 file without its byte-order mark
// holds in every other byte; Ctrl-Z, which `copy con` leaves at a file's
// end; at the dimension, a size such as 2x2; brackets or semicolons of a
// matrix written as in other programs; thousands separators; or a comma,
// typed as a decimal comma ("4,5") or between numbers ("1,2"), which both
// readings cover.
inline DiagnosticLine& hint_at_reply_text(DiagnosticLine& line, const ReplyText& text,
                                          bool dimension) {
  const std::string_view head(text.head, text.head_length);
  const std::string_view tail(text.tail, text.tail_length);
  const auto holds = [&](char c) {
    return head.find(c) != std::string_view::npos || tail.find(c) != std::string_view::npos;
  };
  if (holds('\0')) {
    return line << " (\\x00 is a NUL byte: the file may be UTF-16 without its byte-order "
                   "mark; save it as UTF-8 or ANSI text)";
  }
  if (holds('\x1a')) {
    return line << " (\\x1a is Ctrl-Z, 0x1A, which ends a file typed at a Windows console: "
                   "press Enter before it, or delete it)";
  }
  if (dimension && is_a_size(head)) {
    return line << " (the dimension is one number: 2 for a 2 x 2 matrix)";
  }
  if (holds('[') || holds(']')) {
    return line << " (type the elements without brackets, separated by spaces or line feeds)";
  }
  if (holds(';')) {
    return line << " (type the elements row after row, separated by spaces or line feeds, "
                   "without semicolons)";
  }
  if (!text.elided && has_thousands_separators(head)) {
    return line << " (numbers take no thousands separators, and their decimal separator is a "
                   "point: 1000 or 1.000, not 1,000)";
  }
  return line << (holds(',') ? " (numbers are separated by spaces or line feeds, and the "
                               "decimal separator is a point, as in 4.5)"
                             : "");
}

#endif  // MATINV_DIALOGUE_DIAGNOSTIC_LINE_H
