#include "input_problem.h"

#include <string_view>

namespace {

// Appends the name "A[row,column]" of element `index` of an n x n matrix.
DiagnosticLine& element_name(DiagnosticLine& line, int index, int n) {
  return line << "A[" << index / n + 1 << "," << index % n + 1 << "]";
}

}  // namespace

InputProblem::Kind InputProblem::problem_in(Reply reply) {
  switch (reply) {
    case Reply::kNumber:
      return Kind::kNone;
    case Reply::kTrailingText:
      return Kind::kTrailingText;
    case Reply::kNotANumber:
      return Kind::kNotANumber;
    case Reply::kEndOfInput:
      return Kind::kEndOfInput;
  }
  return Kind::kNone;
}

void InputProblem::keep(ConsoleInput& input, Kind kind, int position) {
  if (kind == Kind::kNone) {
    return;
  }
  kind_ = kind;
  position_ = position;
  text_ = input.last_reply_text();
}

void InputProblem::note_dimension(ConsoleInput& input, Reply reply, int n) {
  if (!found()) {
    const Kind kind = problem_in(reply);
    keep(input, kind == Kind::kNone && n < 0 ? Kind::kNegativeDimension : kind, kDimension);
  }
}

void InputProblem::note_element(ConsoleInput& input, Reply reply, int index) {
  if (!found()) {
    keep(input, problem_in(reply), index);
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
    case Kind::kNegativeDimension:
      line.escaped(std::string_view(text_.chars, text_.consumed), number_cut()) << " is negative";
      break;
    case Kind::kNotANumber:
    case Kind::kTrailingText:
      line << "\"";
      line.escaped(std::string_view(text_.chars, text_.length), text_.cut) << "\" is not a ";
      line << (position_ == kDimension && kind_ == Kind::kTrailingText ? "whole number" : "number");
      break;
  }
}

void InputProblem::describe_outcome(int n, DiagnosticLine& line) const {
  const bool dimension = position_ == kDimension;
  const bool none_stored_after = reads_after_ > 0 && stored_after_ == 0;
  if (kind_ == Kind::kTrailingText) {
    line << "; took ";
    line.escaped(std::string_view(text_.chars, text_.consumed), number_cut());
    if (none_stored_after) {
      line << (dimension ? ", and every element is 0" : ", and the elements after it are 0");
    } else if (next_stored_) {
      line << ", and the rest answered ";
      element_name(line, position_ + 1, n);
    }
  } else if (dimension) {
    line << "; there are no elements";
  } else {
    line << "; ";
    element_name(line, position_, n)
        << (none_stored_after ? " and the elements after it are 0" : " is 0");
  }
}
