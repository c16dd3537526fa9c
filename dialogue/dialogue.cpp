#include "dialogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "diagnostic_line.h"
#include "element_format.h"
#include "input_problem.h"
#include "matrix.h"
#include "number_scanner.h"
#include "reply_text.h"
#include "typed_matrix_record.h"
#include "verdict.h"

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

// Asks for the dimension until the reply fits the storage. A failed read
// gives 0, which makes every later loop run zero times.
int read_dimension(NumberScanner& input, std::FILE* out, std::FILE* err, InputProblem& problem) {
  for (;;) {
    std::fputs(kDimensionPrompt, out);
    int n = 0;
    const Reply reply = input.read_int(n);
    problem.note_dimension(input, reply, n);
    if (n <= MAX_DIM) {
      return n;
    }
    // Quoted as typed: the value read saturates at the range of int.
    DiagnosticLine line;
    line << "matinv: dimension ";
    line.escaped(taken_quote(input)) << " is too large; the largest is " << MAX_DIM;
    write_diagnostic(out, err, line.finish());
  }
}

// Writes the prompt "A[row,column] = " for 1-based `row` and `column`.
void write_element_prompt(std::FILE* out, int row, int column) {
  char prompt[32] = "A[";
  char* end = std::to_chars(prompt + 2, prompt + sizeof prompt, row).ptr;
  *end++ = ',';
  end = std::to_chars(end, prompt + sizeof prompt, column).ptr;
  const std::string_view tail = "] = ";
  end = std::copy(tail.begin(), tail.end(), end);
  std::fwrite(prompt, 1, static_cast<std::size_t>(end - prompt), out);
}

// Reads the elements row by row; a failed read leaves the element as it was.
void read_elements(NumberScanner& input, std::FILE* out, Matrix& a, int n, InputProblem& problem,
                   TypedMatrixRecord& typed) {
  std::fputs("Enter the elements of matrix\n", out);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      write_element_prompt(out, i + 1, j + 1);
      const Reply reply = input.read_float(a[i][j]);
      problem.note_element(input, reply, i * n + j, a[i][j]);
      typed.note(i, j, input, stored_a_number(reply));
    }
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

// Writes the closing line and waits for the Enter that keeps a console
// window open; the first read normally takes the rest of the last line.
// Input read beyond the two characters goes back to a regular file.
void close_dialogue(ByteReader& input, std::FILE* out) {
  std::fputs(kClosingLine, out);
  (void)input.next();
  (void)input.next();
  input.give_back_unread();
  std::fflush(out);
}

}  // namespace

ExitStatus run_dialogue(ByteSource& in, std::FILE* out, std::FILE* err) {
  // Zeroed so that a failed read leaves a defined 0.
  Matrix a{};
  Matrix work{};
  Matrix inverse{};
  Matrix check{};

  ByteReader reader(in);
  NumberScanner input(reader);
  InputProblem problem;
  TypedMatrixRecord typed;
  const int n = read_dimension(input, out, err, problem);
  read_elements(input, out, a, n, problem, typed);

  std::fputs(kEnteredBanner, out);
  write_matrix(out, a, n);
  copy_matrix(a, work, n);
  ExitStatus status = ExitStatus::kCompleted;
  if (problem.found()) {
    DiagnosticLine line;
    problem.describe(n, line);
    write_diagnostic(out, err, line.finish());
    status = ExitStatus::kInputProblem;
  }
  tell_values_beyond_range(out, err, typed, n);

  if (inverse_matrix(work, inverse, n)) {
    multiply(a, inverse, check, n);
    std::fputs(kInverseBanner, out);
    write_matrix(out, inverse, n);
    std::fputs(kCheckBanner, out);
    write_matrix(out, check, n);
    warn_if_untrustworthy(out, err, a, work, inverse, check, n, typed);
  } else {
    tell_no_inverse(out, err, typed, n);
    status = status == ExitStatus::kCompleted ? ExitStatus::kSingular : status;
  }

  close_dialogue(reader, out);
  // A read that failed after the last reply noted: the closing reads.
  if (reader.read_error() != 0 && !problem.found()) {
    DiagnosticLine line;
    describe_read_error(line << "matinv: ", reader.read_error());
    write_diagnostic(out, err, line.finish());
    status = ExitStatus::kInputProblem;
  }
  if (std::ferror(out) != 0) {
    write_diagnostic(out, err, "matinv: error writing the results\n");
    return ExitStatus::kOutputError;
  }
  return status;
}
