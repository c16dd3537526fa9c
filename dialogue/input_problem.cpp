#include "input_problem.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "matrix.h"
#include "shortest_float.h"

namespace {

// Appends the name "A[row,column]" of element `index` of an n x n matrix.
DiagnosticLine& element_name(DiagnosticLine& line, int index, int n) {
  return line << "A[" << index / n + 1 << "," << index % n + 1 << "]";
}

// Writes `value` into `text` (of at least 32 characters) as a terminated
// string.
void write_value(int value, char* text) { *std::to_chars(text, text + 31, value).ptr = '\0'; }

// Writes `value` likewise, in the shortest form that reads back as it.
void write_value(float value, char* text) { text[format_shortest(value, text)] = '\0'; }

}  // namespace

DiagnosticLine& describe_read_error(DiagnosticLine& line, int error) {
  return line << "the input could not be read (" << std::strerror(error) << ")";
}

InputProblem::Kind InputProblem::problem_in(Reply reply) {
  switch (reply) {
    case Reply::kNumber:
      return Kind::kNone;
    case Reply::kTrailingText:
      return Kind::kTrailingText;
    case Reply::kExponentWithoutDigits:
      return Kind::kExponentWithoutDigits;
    case Reply::kNotANumber:
      return Kind::kNotANumber;
    case Reply::kEndOfInput:
      return Kind::kEndOfInput;
    case Reply::kReadError:
      return Kind::kReadError;
  }
  return Kind::kNone;
}

bool InputProblem::keep(ConsoleInput& input, Kind kind, int position) {
  if (kind == Kind::kNone) {
    return false;
  }
  kind_ = kind;
  position_ = position;
  text_ = input.last_reply_text();
  read_error_ = input.read_error();
  return true;
}

void InputProblem::note_dimension(ConsoleInput& input, Reply reply, int n) {
  if (found()) {
    return;
  }
  const Kind kind = problem_in(reply);
  if (keep(input, kind == Kind::kNone && n < 0 ? Kind::kNegativeDimension : kind, kDimension)) {
    write_value(n, took_);
    refused_ = n > MAX_DIM;
  }
}

void InputProblem::note_element(ConsoleInput& input, Reply reply, int index, float value) {
  if (!found()) {
    if (keep(input, problem_in(reply), index)) {
      write_value(value, took_);
    }
    return;
  }
  const bool stored = stored_a_number(reply);
  next_stored_ = reads_after_ == 0 ? stored : next_stored_;
  ++reads_after_;
  stored_after_ += stored ? 1 : 0;
}

void InputProblem::describe(int n, DiagnosticLine& line) const {
  line << "matinv: ";
  if (position_ == kDimension) {
    line << "the dimension";
  } else {
    element_name(line, position_, n);
  }
  line << ": ";
  describe_reply(line);
  describe_outcome(n, line);
}

bool InputProblem::number_cut() const { return text_.cut && text_.consumed == text_.length; }

void InputProblem::describe_reply(DiagnosticLine& line) const {
  switch (kind_) {
    case Kind::kNone:
    case Kind::kEndOfInput:
      line << "the input ended before a reply";
      break;
    case Kind::kReadError:
      describe_read_error(line, read_error_);
      break;
    case Kind::kNegativeDimension:
      line.escaped(std::string_view(text_.chars, text_.consumed), number_cut()) << " is negative";
      break;
    case Kind::kNotANumber:
    case Kind::kTrailingText:
    case Kind::kExponentWithoutDigits:
      line << "\"";
      line.escaped(std::string_view(text_.chars, text_.length), text_.cut) << "\" is not a ";
      line << (position_ == kDimension && kind_ == Kind::kTrailingText ? "whole number" : "number");
      break;
  }
}

void InputProblem::describe_outcome(int n, DiagnosticLine& line) const {
  const bool none_stored_after = reads_after_ > 0 && stored_after_ == 0;
  switch (kind_) {
    case Kind::kTrailingText:
      describe_trailing_text(n, line);
      break;
    case Kind::kExponentWithoutDigits:
      line << "; took " << took_ << (none_stored_after ? ", and the elements after it are 0" : "");
      break;
    default:
      if (position_ == kDimension) {
        line << "; there are no elements";
      } else {
        line << "; ";
        element_name(line, position_, n)
            << (none_stored_after ? " and the elements after it are 0" : " is 0");
      }
      break;
  }
}

// The text after the number was left unread, so the next read began with it.
void InputProblem::describe_trailing_text(int n, DiagnosticLine& line) const {
  line << "; took " << took_;
  if (position_ == kDimension && refused_) {
    line << ", which is too large; the rest was taken as the next reply, ";
    if (n > 0) {
      line << "so the dimension is " << n;
    } else {
      line << "and there are no elements";
    }
    return;
  }
  const int next = position_ + 1;
  if (reads_after_ == 0) {
    return;
  }
  if (stored_after_ == 0) {
    line << (position_ == kDimension ? ", and every element is 0"
                                     : ", and the elements after it are 0");
  } else if (next_stored_) {
    line << ", and the rest answered ";
    element_name(line, next, n);
  } else {
    line << ", the rest left ";
    element_name(line, next, n) << " at 0, and the replies after it answered from ";
    element_name(line, next + 1, n) << " on";
  }
}
