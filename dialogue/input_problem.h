// The first input problem of a run, and the line that tells it.
#ifndef MATINV_DIALOGUE_INPUT_PROBLEM_H
#define MATINV_DIALOGUE_INPUT_PROBLEM_H

#include "diagnostic_line.h"
#include "matrix.h"
#include "number_scanner.h"
#include "reply_text.h"

// Appends "the input could not be read (reason)", the reason being the
// system's text for the errno `error`.
DiagnosticLine& describe_read_error(DiagnosticLine& line, int error);

// Keeps the first reply of a dialogue that was not cleanly a number (not a
// number, missing, unreadable, followed directly by other text, with an
// exponent that has no digits, a negative dimension, or, from a file or a
// pipe, one too large), and a record of the reads after it, and describes
// them in one line.
class InputProblem {
 public:
  // Notes the reply to the question for the dimension, read as `n`.
  void note_dimension(const NumberScanner& input, Reply reply, int n);
  // Notes the reply to the prompt for element `index` (in row order), which
  // stored `value` if it stored anything.
  void note_element(const NumberScanner& input, Reply reply, int index, float value);

  // Notes that a reply which stored nothing was asked for again: the reads
  // after it no longer take the rest of the first reply.
  void note_asked_again() { rest_over_ = rest_over_ || found_; }

  bool found() const { return found_; }

  // Writes on `line` the diagnostic for a matrix of dimension `n`: where the
  // reply was, what it was, the value stored and what the reads after it did.
  void describe(int n, DiagnosticLine& line) const;

 private:
  static constexpr int kDimension = -1;

  // What an element read after the reply did: whether it began in the rest
  // of the reply (the text the reply's read left, up to white space) or in
  // the replies after it, and whether it stored a number.
  enum class LaterRead : unsigned char { kRestStored, kRestNothing, kReplyStored, kReplyNothing };

  // One clause of the description of the later reads: what happened to the
  // elements `first` to `last`.
  struct Clause {
    enum Kind {
      kRestAnswered,    // the rest answered them
      kRestLeft,        // the rest left them at 0
      kRepliesNothing,  // the replies after it stored nothing in them
      kRepliesFrom,     // the replies after it answered from `first` on
      kRepliesNone,     // the replies after it answered no element
    } kind;
    int first;
    int last;
  };

  void keep(const NumberScanner& input, Reply reply, int position);
  template <typename Visit>
  void for_each_later_clause(Visit visit) const;
  void describe_reply(DiagnosticLine& line) const;
  void describe_outcome(int n, DiagnosticLine& line) const;
  void describe_dimension_read_again(int n, DiagnosticLine& line) const;
  void describe_later_reads(int n, DiagnosticLine& line) const;
  // Whether any element read after the reply, from the `first`, stored a number.
  bool any_stored_from(int first) const;

  bool found_ = false;
  Reply reply_ = Reply::kNumber;
  bool negative_dimension_ = false;
  bool refused_ = false;                // the dimension stored was too large
  int later_dimensions_ = 0;            // the dimensions read after it
  bool last_dimension_stored_ = false;  // the last of them stored a number
  int position_ = kDimension;           // or the index of the element
  ReplyText text_;
  char took_[32] = {};  // the value stored, as text
  int read_error_ = 0;
  bool rest_over_ = false;  // the reads have gone past the reply's rest
  LaterRead later_[MAX_DIM * MAX_DIM] = {};
  int later_count_ = 0;
};

#endif  // MATINV_DIALOGUE_INPUT_PROBLEM_H
