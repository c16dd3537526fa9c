#include "input_problem.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// A diagnostic line under construction; text beyond its room is dropped.
class Line {
 public:
  explicit Line(char (&text)[kDiagnosticMax]) : text_(text) {}

  Line& operator<<(std::string_view text) {
    const std::size_t room = kDiagnosticMax - 2 - length_;  // "\n" and the terminator
    const std::size_t count = std::min(room, text.size());
    std::copy_n(text.begin(), count, text_ + length_);
    length_ += count;
    return *this;
  }

  Line& operator<<(int number) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }

  // Appends the name "A[row,column]" of element `index` of an n x n matrix.
  Line& element(int index, int n) {
    return *this << "A[" << index / n + 1 << "," << index % n + 1 << "]";
  }

  // Appends `length` bytes of `text`, then "..." when `cut`. Bytes that are
  // not printable ASCII, the quote and the backslash are escaped as in C.
  Line& escaped(const char* text, std::size_t length, bool cut) {
    constexpr std::string_view kHex = "0123456789abcdef";
    for (std::size_t i = 0; i < length; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c == '"' || c == '\\') {
        const char pair[] = {'\\', static_cast<char>(c)};
        *this << std::string_view(pair, sizeof pair);
      } else if (c >= 0x20 && c < 0x7F) {
        *this << std::string_view(&text[i], 1);
      } else {
        const char code[] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        *this << std::string_view(code, sizeof code);
      }
    }
    return *this << (cut ? "..." : "");
  }

  void finish() {
    text_[length_++] = '\n';
    text_[length_] = '\0';
  }

 private:
  char* text_;
  std::size_t length_ = 0;
};

}  // namespace

void InputProblem::keep(ConsoleInput& input, Kind kind, int position) {
  kind_ = kind;
  position_ = position;
  text_ = input.last_reply_text();
}

void InputProblem::note_dimension(ConsoleInput& input, Reply reply, int n) {
  if (found()) {
    return;
  }
  switch (reply) {
    case Reply::kNumber:
      if (n < 0) {
        keep(input, Kind::kNegativeDimension, kDimension);
      }
      return;
    case Reply::kTrailingText:
      return keep(input, Kind::kTrailingText, kDimension);
    case Reply::kNotANumber:
      return keep(input, Kind::kNotANumber, kDimension);
    case Reply::kEndOfInput:
      return keep(input, Kind::kEndOfInput, kDimension);
  }
}

void InputProblem::note_element(ConsoleInput& input, Reply reply, int index) {
  if (found()) {
    const bool stored = stored_a_number(reply);
    next_stored_ = reads_after_ == 0 ? stored : next_stored_;
    ++reads_after_;
    stored_after_ += stored ? 1 : 0;
    return;
  }
  switch (reply) {
    case Reply::kNumber:
      return;
    case Reply::kTrailingText:
      return keep(input, Kind::kTrailingText, index);
    case Reply::kNotANumber:
      return keep(input, Kind::kNotANumber, index);
    case Reply::kEndOfInput:
      return keep(input, Kind::kEndOfInput, index);
  }
}

void InputProblem::describe(int n, char (&line_text)[kDiagnosticMax]) const {
  const bool dimension = position_ == kDimension;
  const bool number_cut = text_.cut && text_.consumed == text_.length;
  Line line(line_text);

  // Where, and what was wrong.
  line << "matinv: ";
  if (dimension) {
    line << "the dimension";
  } else {
    line.element(position_, n);
  }
  line << ": ";
  switch (kind_) {
    case Kind::kNone:
    case Kind::kEndOfInput:
      line << "the input ended before a reply";
      break;
    case Kind::kNegativeDimension:
      line.escaped(text_.chars, text_.consumed, number_cut) << " is negative";
      break;
    case Kind::kNotANumber:
    case Kind::kTrailingText:
      line << "\"";
      line.escaped(text_.chars, text_.length, text_.cut) << "\" is not a ";
      line << (dimension && kind_ == Kind::kTrailingText ? "whole number" : "number");
      break;
  }

  // What was taken, and what became of the elements after it.
  const bool none_stored_after = reads_after_ > 0 && stored_after_ == 0;
  if (kind_ == Kind::kTrailingText) {
    line << "; took ";
    line.escaped(text_.chars, text_.consumed, number_cut);
    if (none_stored_after) {
      line << (dimension ? ", and every element is 0" : ", and the elements after it are 0");
    } else if (next_stored_) {
      line << ", and the rest answered ";
      line.element(position_ + 1, n);
    }
  } else if (dimension) {
    line << "; there are no elements";
  } else {
    line << "; ";
    line.element(position_, n) << (none_stored_after ? " and the elements after it are 0"
                                                     : " is 0");
  }
  line.finish();
}
