#ifndef MATINV_DIALOGUE_INPUT_PROBLEM_H
#define MATINV_DIALOGUE_INPUT_PROBLEM_H

#include "console_input.h"
#include "diagnostic_line.h"

// Appends "the input could not be read (reason)", the reason being the
// system's text for the errno `error`.
DiagnosticLine& describe_read_error(DiagnosticLine& line, int error);

// Keeps the first reply of a dialogue that was not cleanly a number (not a
// number, missing, unreadable, followed directly by other text, with an
// exponent that has no digits, or a negative dimension) and what the reads
// after it did, and describes it in one line.
class InputProblem {
 public:
  // Notes the reply to the question for the dimension, read as `n`.
  void note_dimension(ConsoleInput& input, Reply reply, int n);
  // Notes the reply to the prompt for element `index` (in row order), which
  // stored `value` if it stored anything.
  void note_element(ConsoleInput& input, Reply reply, int index, float value);

  bool found() const { return kind_ != Kind::kNone; }

  // Writes on `line` the diagnostic for a matrix of dimension `n`: where the
  // reply was, what it was, the value stored and what became of the replies
  // after it.
  void describe(int n, DiagnosticLine& line) const;

 private:
  enum class Kind {
    kNone,
    kNotANumber,
    kEndOfInput,
    kReadError,
    kTrailingText,
    kExponentWithoutDigits,
    kNegativeDimension,
  };
  static constexpr int kDimension = -1;

  static Kind problem_in(Reply reply);
  // What the reply was; what was taken from it and became of later replies.
  void describe_reply(DiagnosticLine& line) const;
  void describe_outcome(int n, DiagnosticLine& line) const;
  void describe_trailing_text(int n, DiagnosticLine& line) const;
  // Whether the quote was cut inside the number the read took.
  bool number_cut() const;
  // Keeps the reply just read as the problem of `kind`, unless that is kNone.
  bool keep(ConsoleInput& input, Kind kind, int position);

  Kind kind_ = Kind::kNone;
  int position_ = kDimension;  // or the index of the element
  ReplyText text_;
  char took_[32] = {};  // the value stored, as text
  int read_error_ = 0;
  bool refused_ = false;  // the dimension stored was too large
  int reads_after_ = 0;   // element reads after the reply
  int stored_after_ = 0;  // of which stored a number
  bool next_stored_ = false;
};

#endif  // MATINV_DIALOGUE_INPUT_PROBLEM_H
