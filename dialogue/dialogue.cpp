// The console dialogue: prompts, the replies read, the echo, the results and the closing reads.
#include "dialogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "decoded_source.h"
#include "diagnostic_line.h"
#include "element_format.h"
#include "exact_report.h"
#include "input_problem.h"
#include "matrix.h"
#include "memory_exhausted.h"
#include "number_count.h"
#include "number_scanner.h"
#include "reply_text.h"
#include "typed_matrix_record.h"
#include "verdict.h"
#include "white_space.h"

namespace {

constexpr const char* kDimensionPrompt = "Enter the dimension of matrix : ";
constexpr const char* kEnteredBanner =
    "\n\n******************************\n"
    "Entered matrix A is :\n";
constexpr const char* kInverseBanner =
    "\n\n*******************************\n"
    "Inverse matrix of matrix A is :\n";
constexpr const char* kCheckBanner =
    "\n\n******************************\n"
    "Multiplication of matrix A and inverse matrix of A is :\n";
constexpr const char* kClosingLine = "###### end of inverse matrix ######";

// Whether `c` ends a typed line: LF, or CR, which a terminal in raw mode
// sends for Enter.
bool ends_typed_line(int c) { return c == '\n' || c == '\r'; }

// Drops what has been typed of the line of a reply that is asked again, up
// to its line end. Only what the terminal has handed over: a line ended by
// Ctrl-D in its middle has no line end, and the next line is the next reply.
// A broken word may have taken the line end already.
void drop_typed_rest_of_line(NumberScanner& input) {
  ByteReader& reader = input.reader();
  if (input.last_reply_place().took_space && ends_typed_line(reader.behind(1))) {
    return;
  }
  while (const std::optional<unsigned char> c = reader.peek_now()) {
    (void)reader.next();
    if (ends_typed_line(*c)) {
      return;
    }
  }
}

// What had been typed when a prompt was written: the arrivals so far, and,
// at a terminal, whether a reply stood at hand already, typed or pasted
// before the prompt showed. Its echo then stands before the prompt, and the
// cursor after it, though the reply's line has ended.
struct PromptMark {
  std::size_t arrivals = 0;
  bool typed_ahead = false;
};

// Marks the prompt just written on `out`, which is shown first.
PromptMark mark_prompt(ByteReader& reader, std::FILE* out) {
  PromptMark mark{reader.arrivals(), false};
  if (!reader.typed_at_a_terminal()) {
    return mark;
  }
  std::fflush(out);
  // Only what has arrived, without waiting; the end of the line before
  // is no reply.
  for (std::size_t offset = 0;; ++offset) {
    const std::optional<unsigned char> c = reader.peek_now(offset);
    if (!c.has_value()) {
      return mark;
    }
    if (!is_white_space(*c)) {
      mark.typed_ahead = true;
      return mark;
    }
  }
}

// At a terminal, the cursor stands after what was last written where
// nothing has arrived since the prompt, or the reply was typed ahead of it
// (`prompt`), or after text typed without its Enter: a line feed first puts
// the message that follows on a line of its own.
void start_own_line(const ByteReader& reader, const PromptMark& prompt, std::FILE* out) {
  if (prompt.typed_ahead || reader.arrivals() == prompt.arrivals ||
      !ends_typed_line(reader.last_arrival())) {
    std::fputc('\n', out);
  }
}

// Writes a line that asks for a reply again, after the prompt.
void write_ask_again(DiagnosticLine& line, const NumberScanner& input, const PromptMark& prompt,
                     std::FILE* out, std::FILE* err) {
  start_own_line(input.reader(), prompt, out);
  line << "; type it again";
  write_diagnostic(out, err, line.finish());
}

// At a terminal, where a person types, a reply is a whole word: one that
// stored nothing, or a number glued to other text ("4,5", "6in", "1e"),
// which for the dimension is no whole number ("2.5", "1e1", "25x"), is
// asked for again: nothing is taken from it, so no later reply shifts; the
// rest of its line is dropped and one line says why, quoting it as typed
// and naming the element `index` (in row order) of an n x n matrix, or the
// dimension where `index` is kDimensionIndex. Returns whether to ask again.
constexpr int kDimensionIndex = -1;
bool slip_to_type_again(NumberScanner& input, Reply reply, int index, int n,
                        const PromptMark& prompt, std::FILE* out, std::FILE* err) {
  const bool glued = reply == Reply::kTrailingText || reply == Reply::kExponentWithoutDigits;
  if ((reply != Reply::kNotANumber && !glued) || !input.reader().typed_at_a_terminal()) {
    return false;
  }
  DiagnosticLine line;
  reply_name(line << "matinv: ", index, n) << ": \"";
  const ReplyText quote = reply_quote(input);
  line.escaped(quote) << (glued && index == kDimensionIndex ? "\" is not a whole number"
                                                            : "\" is not a number");
  hint_at_reply_text(line, quote, index == kDimensionIndex);
  drop_typed_rest_of_line(input);
  write_ask_again(line, input, prompt, out, err);
  return true;
}

// At a terminal, a dimension stored but out of range is asked for again,
// and the rest of its line dropped. Returns whether to ask again.
bool dimension_to_ask_again(NumberScanner& input, Reply reply, int n, const PromptMark& prompt,
                            std::FILE* out, std::FILE* err) {
  if (!input.reader().typed_at_a_terminal() || !stored_a_number(reply) ||
      (n >= 1 && n <= MAX_DIM)) {
    return false;
  }
  // Quoted as typed: the value read saturates at the range of int.
  DiagnosticLine line;
  line << "matinv: dimension ";
  line.escaped(taken_quote(input));
  if (n > MAX_DIM) {
    line << " is too large; the largest is " << MAX_DIM;
  } else {
    line << " is too small; the smallest is 1";
  }
  drop_typed_rest_of_line(input);
  write_ask_again(line, input, prompt, out, err);
  return true;
}

// Asks for the dimension until the reply fits the storage. A failed read
// gives 0, which makes every later loop run zero times.
int read_dimension(NumberScanner& input, std::FILE* out, std::FILE* err, InputProblem& problem) {
  for (;;) {
    std::fputs(kDimensionPrompt, out);
    const PromptMark prompt = mark_prompt(input.reader(), out);
    int n = 0;
    const Reply reply = input.read_int(n);
    if (slip_to_type_again(input, reply, kDimensionIndex, 0, prompt, out, err) ||
        dimension_to_ask_again(input, reply, n, prompt, out, err)) {
      continue;
    }
    // From a file or a pipe, one too large is read again from the numbers
    // after it; the problem noted says so.
    problem.note_dimension(input, reply, n);
    if (n <= MAX_DIM) {
      return n;
    }
  }
}

// Writes the prompt "A[row,column] = " for 1-based `row` and `column`.
void write_element_prompt(std::FILE* out, int row, int column) {
  // Room for each number as an int's longest text, "-2147483648".
  constexpr std::ptrdiff_t kNumberRoom = 11;
  char prompt[2 + kNumberRoom + 1 + kNumberRoom + 4] = "A[";
  char* end = std::to_chars(prompt + 2, prompt + 2 + kNumberRoom, row).ptr;
  *end++ = ',';
  end = std::to_chars(end, end + kNumberRoom, column).ptr;
  const std::string_view tail = "] = ";
  end = std::copy(tail.begin(), tail.end(), end);
  std::fwrite(prompt, 1, static_cast<std::size_t>(end - prompt), out);
}

// Notes the reply to element `index`, unless the scanner has yet to tell
// what follows its nan or infinity: then the next read, or the closing
// reads, settle and note it (note_unsettled).
void note_reply(NumberScanner& input, Reply reply, int index, float value, InputProblem& problem) {
  if (!input.unsettled()) {
    problem.note_element(input, reply, index, value);
  }
}

// Notes the reply to element `index`, whose read left it unsettled, now
// that the next character can be read; false where there was none.
bool note_unsettled(NumberScanner& input, int index, float value, InputProblem& problem) {
  if (!input.unsettled()) {
    return false;
  }
  problem.note_element(input, input.settle(), index, value);
  return true;
}

// Reads the elements row by row; a failed read leaves the element as it was.
void read_elements(NumberScanner& input, std::FILE* out, std::FILE* err, Matrix& a, int n,
                   InputProblem& problem, TypedMatrixRecord& typed) {
  std::fputs("Enter the elements of matrix\n", out);
  for (int index = 0; index < (n > 0 ? n * n : 0); ++index) {
    const int i = index / n;
    const int j = index % n;
    Reply reply = Reply::kNumber;
    for (;;) {
      write_element_prompt(out, i + 1, j + 1);
      const PromptMark prompt = mark_prompt(input.reader(), out);
      if (index > 0) {
        (void)note_unsettled(input, index - 1, a[(index - 1) / n][(index - 1) % n], problem);
      }
      reply = input.read_float(a[i][j]);
      if (!slip_to_type_again(input, reply, index, n, prompt, out, err)) {
        break;
      }
      problem.note_asked_again();
    }
    note_reply(input, reply, index, a[i][j], problem);
    typed.note(i, j, input, stored_a_number(reply));
  }
}

// Writes one row, each element as "%10.3f ", then a line feed.
void write_row(std::FILE* out, const float* row, int n) {
  char line[MAX_DIM * kElementFieldMax + 1];
  std::size_t length = 0;
  for (int j = 0; j < n; ++j) {
    length += format_element(row[j], line + length);
  }
  line[length++] = '\n';
  std::fwrite(line, 1, length, out);
}

void write_matrix(std::FILE* out, const Matrix& m, int n) {
  for (int i = 0; i < n; ++i) {
    write_row(out, m[i], n);
  }
}

// Writes the line that describes the input problem found.
void tell_input_problem(const InputProblem& problem, int n, std::FILE* out, std::FILE* err) {
  DiagnosticLine line;
  problem.describe(n, line);
  write_diagnostic(out, err, line.finish());
}

// Names what the line is about: A's last element, or the dimension where
// there are no elements.
DiagnosticLine& name_last_read(DiagnosticLine& line, int n) {
  return line << (n > 0 ? "A's last element" : "the dimension");
}

// How much of a regular file past A the count of numbers left reads: a file
// may be huge, or grow as it is read.
constexpr std::size_t kRestCounted = std::size_t{1} << 20;

// From a regular file, counts the numbers that follow A's last element and
// were not read: in `first` and `second`, what the closing reads took, and
// in the first kRestCounted bytes of the rest of the file, which is given
// back. Where there are any, says so, as the dimension may be wrong.
// Returns whether it said so.
bool tell_numbers_left_in_file(ByteReader& reader, int first, int second, int n, std::FILE* out,
                               std::FILE* err) {
  NumberCounter counter;
  const char taken[] = {static_cast<char>(first), static_cast<char>(second)};
  counter.feed(std::string_view(taken, first == EOF ? 0 : second == EOF ? 1 : 2));
  const ByteReader::Rest rest = reader.look_through_rest(
      kRestCounted, [&counter](std::string_view piece) { counter.feed(piece); });
  const bool cut = rest == ByteReader::Rest::kCut;
  const std::size_t count = cut ? counter.count_of_ended_words() : counter.count();
  if (count == 0) {
    return false;
  }
  DiagnosticLine line;
  line << "matinv: " << (cut ? "at least " : "") << count
       << (count == 1 ? " number follows " : " numbers follow ");
  name_last_read(line, n) << " and " << (count == 1 ? "was" : "were") << " not read";
  if (cut) {
    line << " (only the first MiB after it was looked through)";
  }
  line << "; the dimension, " << n << ", may be wrong";
  write_diagnostic(out, err, line.finish());
  return true;
}

// From a pipe or a terminal, reading on to count would wait where the
// closing reads do not, or count what happens to have arrived: so only
// their two characters, `first` and `second`, tell. A blank that goes on
// the line, then a digit, is a number on the line of A's last element,
// which nothing read.
bool number_left_on_line(int first, int second) {
  const bool line_goes_on = first != '\n' && first != '\r' && is_white_space(first);
  return line_goes_on && second >= '0' && second <= '9';
}

// Says that a number was left on the line of A's last element.
void tell_number_left_on_line(int n, std::FILE* out, std::FILE* err) {
  DiagnosticLine line;
  name_last_read(line << "matinv: a number follows ", n)
      << " on its line and was not read, nor anything after it; the dimension, " << n
      << ", may be wrong";
  write_diagnostic(out, err, line.finish());
}

// Writes the closing line and waits for the Enter that keeps a console
// window open; the first read normally takes the rest of the last line.
// A last element whose read is unsettled is settled by that read, and its
// problem, if that is where one is found, told then: the read is where a
// formatted read would first look past it. Input read beyond the two
// characters goes back to a regular file. At a terminal a line told here
// starts a line of its own, not the closing line's; and where standard
// output is a terminal (`output_at_a_terminal`) the closing line is ended
// after the closing reads, so that the shell's prompt is not glued to it:
// after typing that did not end a line (Ctrl-D), or after a file's or a
// pipe's bytes, which echo nothing. Returns whether a problem was found
// here.
bool close_dialogue(NumberScanner& input, const Matrix& a, int n, InputProblem& problem,
                    bool output_at_a_terminal, std::FILE* out, std::FILE* err) {
  std::fputs(kClosingLine, out);
  ByteReader& reader = input.reader();
  const PromptMark closing = mark_prompt(reader, out);
  bool line_started = false;
  const auto start_line = [&] {
    if (line_started) {
      return;
    }
    if (reader.typed_at_a_terminal()) {
      start_own_line(reader, closing, out);
    } else if (output_at_a_terminal) {
      std::fputc('\n', out);
    }
    line_started = true;
  };
  const bool found_before = problem.found();
  const bool found_here = n > 0 && note_unsettled(input, n * n - 1, a[n - 1][n - 1], problem) &&
                          !found_before && problem.found();
  if (found_here) {
    start_line();
    tell_input_problem(problem, n, out, err);
  }
  const int first = reader.next();
  const int second = first != EOF ? reader.next() : EOF;
  if (output_at_a_terminal) {
    start_line();
  }
  if (problem.found()) {
    // Said already.
  } else if (reader.whole_input_at_hand()) {
    // The results are shown before the rest of a file is looked through.
    std::fflush(out);
    if (tell_numbers_left_in_file(reader, first, second, n, out, err)) {
      return true;
    }
  } else if (number_left_on_line(first, second)) {
    start_line();
    tell_number_left_on_line(n, out, err);
    return true;
  }
  reader.give_back_unread();
  return found_here;
}

// Prints the exact inverse of A as typed and A times it, for --exact and
// --fractions. Returns false, having printed nothing of them, where there
// is none to print.
bool write_exact_results(std::FILE* out, std::FILE* err, const Matrix& a, int n, ExactDetour& exact,
                         DialogueOptions::Inverse style) {
  if (!ExactReport::solve(out, err, a, n, exact)) {
    return false;
  }
  ExactReport report(style, exact, n);
  std::fputs(kInverseBanner, out);
  report.write_inverse(out);
  std::fputs(kCheckBanner, out);
  report.write_check(out);
  report.tell_if_layout_hides_inverse(out, err);
  return true;
}

// Prints the inverse computed in single precision and A times it, and
// judges them; or says why there is none. Returns the status they give.
// `as_read`: a reply was not cleanly a number.
ExitStatus write_results(std::FILE* out, std::FILE* err, const Matrix& a, Matrix& work, int n,
                         const TypedMatrixRecord& typed, bool as_read, ExactDetour& exact) {
  Matrix inverse{};
  if (!inverse_matrix(work, inverse, n)) {
    tell_no_inverse(out, err, typed, n, as_read, exact);
    return ExitStatus::kSingular;
  }
  Matrix check{};
  multiply(a, inverse, check, n);
  std::fputs(kInverseBanner, out);
  write_matrix(out, inverse, n);
  std::fputs(kCheckBanner, out);
  write_matrix(out, check, n);
  return warn_if_untrustworthy(out, err, a, work, inverse, check, n, typed, as_read, exact);
}

// The streams of the run under way, for the line that says that memory ran
// out: that happens deep in exact arithmetic, which knows of no streams.
constinit std::FILE* run_out = nullptr;
constinit std::FILE* run_err = nullptr;

// Keeps what was printed, says why the run ends, and ends it.
[[noreturn]] void end_for_lack_of_memory() {
  write_diagnostic(run_out, run_err,
                   "matinv: memory ran out in exact arithmetic; the run ends here, with what is "
                   "printed above\n");
  std::_Exit(static_cast<int>(ExitStatus::kOutOfMemory));
}

}  // namespace

ExitStatus run_dialogue(ByteSource& in, std::FILE* out, std::FILE* err,
                        const DialogueOptions& options) {
  run_out = out;
  run_err = err;
  set_memory_exhausted_handler(end_for_lack_of_memory);
  // Zeroed so that a failed read leaves a defined 0.
  Matrix a{};
  Matrix work{};

  // Any text file a user has: a byte-order mark skipped, UTF-16 decoded.
  DecodedSource decoded(in);
  ByteReader reader(decoded);
  NumberScanner input(reader);
  InputProblem problem;
  // Not on the stack, whose clash protection would touch every page of it:
  // only the elements noted are written, and a fresh page costs more than
  // reading a number. Constant-initialized, so that no guard runs.
  constinit static TypedMatrixRecord typed;
  typed.clear();
  const int n = read_dimension(input, out, err, problem);
  read_elements(input, out, err, a, n, problem, typed);

  std::fputs(kEnteredBanner, out);
  write_matrix(out, a, n);
  copy_matrix(a, work, n);
  ExitStatus status = ExitStatus::kCompleted;
  if (problem.found()) {
    tell_input_problem(problem, n, out, err);
    status = ExitStatus::kInputProblem;
  }
  tell_values_beyond_range(out, err, typed, n);

  // Sought at most once, by whichever asks first; a dimension outside 1 to
  // MAX_DIM never is.
  ExactDetour exact(a, n, typed, options.inverse == DialogueOptions::Inverse::kFractions);
  const bool exact_written = options.inverse != DialogueOptions::Inverse::kSinglePrecision &&
                             n >= 1 && n <= MAX_DIM &&
                             write_exact_results(out, err, a, n, exact, options.inverse);
  if (!exact_written) {
    const ExitStatus results = write_results(out, err, a, work, n, typed, problem.found(), exact);
    status = status == ExitStatus::kCompleted ? results : status;
  }

  if (close_dialogue(input, a, n, problem, options.output_at_a_terminal, out, err)) {
    status = ExitStatus::kInputProblem;
  }
  // The last write of the results, whose error, if any, is the one to tell.
  const int write_error = flush_output(out);
  // A read that failed after the last reply noted: the closing reads.
  if (reader.read_error() != 0 && !problem.found()) {
    DiagnosticLine line;
    describe_read_error(line << "matinv: ", reader.read_error());
    write_diagnostic(out, err, line.finish());
    status = ExitStatus::kInputProblem;
  }
  if (std::ferror(out) != 0) {
    tell_output_error(out, err, write_error);
    return ExitStatus::kOutputError;
  }
  return status;
}
