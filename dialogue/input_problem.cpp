// The first reply that was not cleanly a number, and what the reads after it did.
#include "input_problem.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "shortest_float.h"

namespace {

// Appends the elements `first` to `last` in row order, named.
DiagnosticLine& element_names(DiagnosticLine& line, int first, int last, int n) {
  element_name(line, first, n);
  if (last > first) {
    element_name(line << (last == first + 1 ? " and " : " to "), last, n);
  }
  return line;
}

// Writes `value` into `text` (of at least 32 characters) as a terminated
// string.
void write_value(int value, char* text) { *std::to_chars(text, text + 31, value).ptr = '\0'; }

// Writes `value` likewise, in the shortest digits that read back as it.
void write_value(float value, char* text) {
  static_assert(kPlainFloatMax < 32);
  text[format_plain(value, text)] = '\0';
}

}  // namespace

DiagnosticLine& describe_read_error(DiagnosticLine& line, int error) {
  return line << "the input could not be read (" << std::strerror(error) << ")";
}

void InputProblem::keep(const NumberScanner& input, Reply reply, int position) {
  found_ = true;
  reply_ = reply;
  position_ = position;
  text_ = negative_dimension_ ? taken_quote(input) : reply_quote(input);
  read_error_ = input.reader().read_error();
  // A rest is left only by a read that stopped before white space.
  rest_over_ = input.last_reply_place().took_space || reply == Reply::kEndOfInput ||
               reply == Reply::kReadError;
}

void InputProblem::note_dimension(const NumberScanner& input, Reply reply, int n) {
  if (found()) {
    // A dimension read again after one too large.
    later_dimensions_ += refused_ ? 1 : 0;
    last_dimension_stored_ = stored_a_number(reply);
    return;
  }
  negative_dimension_ = reply == Reply::kNumber && n < 0;
  refused_ = stored_a_number(reply) && n > MAX_DIM;
  if (reply != Reply::kNumber || negative_dimension_ || refused_) {
    keep(input, reply, kDimension);
    write_value(n, took_);
  }
}

void InputProblem::note_element(const NumberScanner& input, Reply reply, int index, float value) {
  if (!found()) {
    if (reply != Reply::kNumber) {
      keep(input, reply, index);
      write_value(value, took_);
    }
    return;
  }
  // Where this read began, and whether the reads are past the rest now.
  const ReplyPlace place = input.last_reply_place();
  const bool in_rest = !rest_over_ && !place.after_space;
  rest_over_ = rest_over_ || place.after_space || place.took_space;
  const bool stored = stored_a_number(reply);
  later_[later_count_++] = in_rest ? (stored ? LaterRead::kRestStored : LaterRead::kRestNothing)
                                   : (stored ? LaterRead::kReplyStored : LaterRead::kReplyNothing);
}

bool InputProblem::any_stored_from(int first) const {
  return std::any_of(later_ + first, later_ + later_count_, [](LaterRead read) {
    return read == LaterRead::kRestStored || read == LaterRead::kReplyStored;
  });
}

void InputProblem::describe(int n, DiagnosticLine& line) const {
  reply_name(line << "matinv: ", position_, n) << ": ";
  describe_reply(line);
  describe_outcome(n, line);
}

void InputProblem::describe_reply(DiagnosticLine& line) const {
  if (negative_dimension_) {
    line.escaped(text_) << " is negative";
    return;
  }
  if (refused_ && reply_ == Reply::kNumber) {
    line.escaped(text_) << " is too large (the largest is " << MAX_DIM << ")";
    return;
  }
  switch (reply_) {
    case Reply::kNumber:
    case Reply::kEndOfInput:
      line << "the input ended before a reply";
      break;
    case Reply::kReadError:
      describe_read_error(line, read_error_);
      break;
    case Reply::kNotANumber:
    case Reply::kTrailingText:
    case Reply::kExponentWithoutDigits:
      line << "\"";
      line.escaped(text_) << "\" is not a ";
      line << (position_ == kDimension && reply_ == Reply::kTrailingText ? "whole number"
                                                                         : "number");
      hint_at_reply_text(line, text_, position_ == kDimension);
      break;
  }
}

void InputProblem::describe_outcome(int n, DiagnosticLine& line) const {
  const bool stored = stored_a_number(reply_) && !negative_dimension_;
  const bool all_later_nothing = later_count_ > 0 && !any_stored_from(0);
  if (position_ == kDimension) {
    if (!stored) {
      line << "; there are no elements";
      return;
    }
    if (refused_) {
      describe_dimension_read_again(n, line);
      return;
    }
    line << "; took " << took_;
    if (all_later_nothing) {
      line << ", and every element is 0";
      return;
    }
  } else if (stored) {
    line << "; took " << took_;
    if (all_later_nothing) {
      line << ", and the elements after it are 0";
      return;
    }
  } else {
    element_name(line << "; ", position_, n);
    if (all_later_nothing) {
      line << " and the elements after it are 0";
      return;
    }
    line << " is 0";
  }
  describe_later_reads(n, line);
}

// Says what the dimension read again after one too large came to: from a
// file or a pipe it is read from the numbers after it, or, after a number
// with text directly behind it, from that text.
void InputProblem::describe_dimension_read_again(int n, DiagnosticLine& line) const {
  if (reply_ != Reply::kNumber) {
    line << "; took " << took_ << ", which is too large; the rest of the reply ";
    line << (last_dimension_stored_ ? "was taken as the dimension, " : "is no dimension");
  } else {
    const int more_refused = later_dimensions_ - 1;
    if (more_refused == 1) {
      line << "; so was the number after it, and ";
    } else if (more_refused > 1) {
      line << "; so were the " << more_refused << " numbers after it, and ";
    } else {
      line << "; ";
    }
    const char* after = more_refused > 0 ? "them" : "it";
    if (last_dimension_stored_) {
      line << "the next number was taken as the dimension, ";
    } else {
      line << "no number followed " << after;
    }
  }
  if (last_dimension_stored_) {
    line << n;
  }
  line << (last_dimension_stored_ && n > 0 ? "" : ", so there are no elements");
}

// Calls `visit` with each clause about the element reads after the reply:
// first those that began in its rest, in runs of the same outcome, then the
// first one that began in the replies after it.
template <typename Visit>
void InputProblem::for_each_later_clause(Visit visit) const {
  const int first_later = position_ + 1;
  bool rest_left_some = false;
  int i = 0;
  while (i < later_count_ &&
         (later_[i] == LaterRead::kRestStored || later_[i] == LaterRead::kRestNothing)) {
    int j = i;
    while (j + 1 < later_count_ && later_[j + 1] == later_[i]) {
      ++j;
    }
    const bool answered = later_[i] == LaterRead::kRestStored;
    rest_left_some = rest_left_some || !answered;
    visit(Clause{answered ? Clause::kRestAnswered : Clause::kRestLeft, first_later + i,
                 first_later + j});
    i = j + 1;
  }
  if (i < later_count_) {
    if (!any_stored_from(i)) {
      visit(Clause{Clause::kRepliesNothing, first_later + i, first_later + later_count_ - 1});
    } else if (i > 0) {
      // The rest answered or left elements, so the replies after it answer
      // others than they were typed for.
      visit(Clause{Clause::kRepliesFrom, first_later + i, first_later + i});
    }
  } else if (rest_left_some) {
    // The rest stopped every read after it: no later reply was reached.
    visit(Clause{Clause::kRepliesNone, 0, 0});
  }
}

void InputProblem::describe_later_reads(int n, DiagnosticLine& line) const {
  int count = 0;
  for_each_later_clause([&count](const Clause&) { ++count; });
  int written = 0;
  for_each_later_clause([&](const Clause& clause) {
    line << (++written == count ? ", and " : ", ");
    switch (clause.kind) {
      case Clause::kRestAnswered:
        element_names(line << (written == 1 ? "the rest answered " : "then answered "),
                      clause.first, clause.last, n);
        break;
      case Clause::kRestLeft:
        element_names(line << (written == 1 ? "the rest left " : "then left "), clause.first,
                      clause.last, n)
            << " at 0";
        break;
      case Clause::kRepliesNothing:
        element_name(line, clause.first, n)
            << (clause.first == clause.last ? " is 0" : " and the elements after it are 0");
        break;
      case Clause::kRepliesFrom:
        element_name(line << "the replies after it answered from ", clause.first, n) << " on";
        break;
      case Clause::kRepliesNone:
        line << "the replies after it answered no element";
        break;
    }
  });
}
