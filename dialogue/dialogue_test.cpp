// Whole dialogues in-process over string sources: transcripts, diagnostics, statuses.
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "input_source.h"
#include "matrix.h"
#include "string_source.h"
#include "test_files.h"
#include "test_matrices.h"

namespace {

struct Outcome {
  std::string out;
  std::string err;
  ExitStatus status;
};

// Runs a whole dialogue in-process on `in`, capturing both output streams.
Outcome run(ByteSource& in, const DialogueOptions& options = {}) {
  const ScratchFile out;
  const ScratchFile err;
  if (!out || !err) {
    return {};
  }
  const ExitStatus status = run_dialogue(in, out.get(), err.get(), options);
  return {out.read_back(), err.read_back(), status};
}

Outcome run(const std::string& input, const DialogueOptions& options = {}) {
  StringSource in(input);
  return run(in, options);
}

const std::string kDimensionPrompt = "Enter the dimension of matrix : ";
const std::string kClosingLine = "###### end of inverse matrix ######";
const std::string kNoInverseAsRead =
    "matinv: A as read after the problem above has no inverse (elimination found no nonzero "
    "pivot); mend the input and run again\n";
const std::string kSingular =
    "matinv: A has no inverse: it is singular as typed (its determinant is exactly 0)\n";

std::string element_prompts(int n) {
  std::string prompts = "Enter the elements of matrix\n";
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      prompts += "A[" + std::to_string(i) + "," + std::to_string(j) + "] = ";
    }
  }
  return prompts;
}

std::string repeated(const std::string& text, int count) {
  std::string repetition;
  for (int i = 0; i < count; ++i) {
    repetition += text;
  }
  return repetition;
}

std::string join(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    text += row + "\n";
  }
  return text;
}

// The whole standard output of a run that inverts an n x n matrix.
std::string transcript(int n, const std::vector<std::string>& entered,
                       const std::vector<std::string>& inverse,
                       const std::vector<std::string>& check) {
  return kDimensionPrompt + element_prompts(n) +
         "\n\n******************************\nEntered matrix A is :\n" + join(entered) +
         "\n\n*******************************\nInverse matrix of matrix A is :\n" + join(inverse) +
         "\n\n******************************\n"
         "Multiplication of matrix A and inverse matrix of A is :\n" +
         join(check) + kClosingLine;
}

// The whole standard output of a run whose matrix A has no inverse.
std::string singular_transcript(int n, const std::vector<std::string>& entered) {
  return kDimensionPrompt + element_prompts(n) +
         "\n\n******************************\nEntered matrix A is :\n" + join(entered) +
         kClosingLine;
}

TEST(DialogueTest, PrintsTheDocumentedExampleExactly) {
  const Outcome outcome = run("2\n4\n7\n2\n6\n");
  EXPECT_EQ(outcome.out,
            "Enter the dimension of matrix : Enter the elements of matrix\n"
            "A[1,1] = A[1,2] = A[2,1] = A[2,2] = \n"
            "\n"
            "******************************\n"
            "Entered matrix A is :\n"
            "     4.000      7.000 \n"
            "     2.000      6.000 \n"
            "\n"
            "\n"
            "*******************************\n"
            "Inverse matrix of matrix A is :\n"
            "     0.600     -0.700 \n"
            "    -0.200      0.400 \n"
            "\n"
            "\n"
            "******************************\n"
            "Multiplication of matrix A and inverse matrix of A is :\n"
            "     1.000      0.000 \n"
            "     0.000      1.000 \n"
            "###### end of inverse matrix ######");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, ExitStatus::kCompleted);
}

TEST(DialogueTest, PrintsExactTranscripts) {
  struct Case {
    std::string name;
    std::string input;
    std::string expected_out;
  };
  const std::vector<Case> cases = {
      {"one by one", "1\n5\n", transcript(1, {"     5.000 "}, {"     0.200 "}, {"     1.000 "})},
      // Every loop runs zero times; the banners and the closing line remain.
      {"zero dimension", "0\n", transcript(0, {}, {}, {})},
      // Tiny negative values print with their minus sign.
      {"negative zeros", "2\n-3 0\n-6 -5\n",
       transcript(2, {"    -3.000      0.000 ", "    -6.000     -5.000 "},
                  {"    -0.333     -0.000 ", "     0.400     -0.200 "},
                  {"     1.000      0.000 ", "    -0.000      1.000 "})},
      {"check product with -0.000", "3\n0 2 1\n1 0 3\n2 1 0\n",
       transcript(3,
                  {"     0.000      2.000      1.000 ", "     1.000      0.000      3.000 ",
                   "     2.000      1.000      0.000 "},
                  {"    -0.231      0.077      0.462 ", "     0.462     -0.154      0.077 ",
                   "     0.077      0.308     -0.154 "},
                  {"     1.000      0.000      0.000 ", "     0.000      1.000     -0.000 ",
                   "     0.000      0.000      1.000 "})},
      // Large values widen their field instead of being cut.
      {"wide field", "1\n1e-7\n",
       transcript(1, {"     0.000 "}, {"10000000.000 "}, {"     1.000 "})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.out, c.expected_out);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, ExitStatus::kCompleted);
  }
}

TEST(DialogueTest, PrintsAWholeTwentyByTwentyTranscript) {
  // A[i][19-i] holds 0.5, 1, 2 or 4, every other element 0. The inverse has
  // the reciprocal of A[i][19-i] at [19-i][i], and everything is exact.
  constexpr int n = MAX_DIM;
  const char* const values[] = {"0.5", "1", "2", "4"};
  const char* const shown[] = {"     0.500 ", "     1.000 ", "     2.000 ", "     4.000 "};
  const char* const reciprocals[] = {"     2.000 ", "     1.000 ", "     0.500 ", "     0.250 "};
  std::string input = std::to_string(n) + "\n";
  std::vector<std::string> entered(n);
  std::vector<std::string> inverse(n);
  std::vector<std::string> check(n);
  for (int i = 0; i < n; ++i) {
    const auto row = static_cast<std::size_t>(i);
    for (int j = 0; j < n; ++j) {
      const bool on_anti_diagonal = j == n - 1 - i;
      input += on_anti_diagonal ? values[i % 4] : "0";
      input += j + 1 < n ? " " : "\n";
      entered[row] += on_anti_diagonal ? shown[i % 4] : "     0.000 ";
      inverse[row] += on_anti_diagonal ? reciprocals[j % 4] : "     0.000 ";
      check[row] += i == j ? "     1.000 " : "     0.000 ";
    }
  }
  const Outcome outcome = run(input + "\n");
  EXPECT_EQ(outcome.out, transcript(n, entered, inverse, check));
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, ExitStatus::kCompleted);
}

TEST(DialogueTest, CleanRepliesGiveNoDiagnostic) {
  struct Case {
    std::string name;
    std::string input;
    std::string equivalent;
  };
  const std::vector<Case> cases = {
      // Several numbers on a line answer several prompts; empty lines none.
      {"numbers on one line", "2\n\n4 7 2 6\n", "2\n4\n7\n2\n6\n"},
      {"CRLF line ends", "2\r\n4\r\n7\r\n2\r\n6\r\n\r\n", "2\n4\n7\n2\n6\n"},
      {"no final line feed", "2\n4 7\n2 6", "2\n4\n7\n2\n6\n"},
      {"signs and exponents", "2\n+4 7e0\n-2 .6E1\n", "2\n4\n7\n-2\n6\n"},
      // The long words in capitals, or mixed, are numbers too.
      {"INFINITY", "1\nINFINITY\n", "1\ninf\n"},
      {"InFiNiTy", "1\n-InFiNiTy\n", "1\n-inf\n"},
      {"NAN", "1\nNAN\n", "1\nnan\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.out, run(c.equivalent).out);
    EXPECT_EQ(outcome.err.find("matinv: A["), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("matinv: the dimension"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.status, ExitStatus::kInputProblem);
  }
}

// The clauses that "1-.-" typed over and over gives an n x n matrix: every
// other element left at 0, the others answered by the "-1"s.
std::string alternating_clauses(int n) {
  std::string text = "the rest left A[1,2] at 0";
  for (int index = 2; index < n * n; ++index) {
    const std::string name =
        "A[" + std::to_string(index / n + 1) + "," + std::to_string(index % n + 1) + "]";
    text += index % 2 == 0 ? ", then answered " + name : ", then left " + name + " at 0";
  }
  return text + ", and the replies after it answered no element";
}

TEST(DialogueTest, ExplainsTheFirstReplyThatIsNotCleanlyANumber) {
  const std::string singular = kNoInverseAsRead;
  struct Case {
    std::string name;
    std::string input;
    std::string equivalent;  // clean input that gives the same standard output
    std::string expected_err;
  };
  const std::vector<Case> cases = {
      // The reply stops at the comma; ",5" goes to the closing wait.
      {"decimal comma, last element", "2\n4 7\n2 6,5\n", "2\n4 7\n2 6\n",
       "matinv: A[2,2]: \"6,5\" is not a number (numbers are separated by spaces or line feeds, "
       "and the decimal separator is a point, as in 4.5); "
       "took 6\n"},
      // ",5" answers no prompt, so every later element stays 0.
      {"decimal comma, first element", "2\n1,5 2\n3 4\n", "2\n1 0\n0 0\n",
       "matinv: A[1,1]: \"1,5\" is not a number (numbers are separated by spaces or line feeds, "
       "and the decimal separator is a point, as in 4.5); "
       "took 1, and the elements after it are 0\n" +
           singular},
      // The forms users paste get a hint each.
      {"a size at the dimension", "2x2\n4 7\n2 6\n", "2\n0 0\n0 0\n",
       "matinv: the dimension: \"2x2\" is not a whole number (the dimension is one number: 2 for "
       "a 2 x 2 matrix); took 2, and every element is 0\n" +
           singular},
      {"brackets", "2\n[4 7\n2 6]\n", "2\n0 0\n0 0\n",
       "matinv: A[1,1]: \"[4\" is not a number (type the elements without brackets, separated by "
       "spaces or line feeds); A[1,1] and the elements after it are 0\n" +
           singular},
      {"semicolons", "2\n4 7;\n2 6\n", "2\n4 7\n0 0\n",
       "matinv: A[1,2]: \"7;\" is not a number (type the elements row after row, separated by "
       "spaces or line feeds, without semicolons); took 7, and the elements after it are 0\n" +
           singular},
      {"thousands separators", "1\n1,000\n", "1\n1\n",
       "matinv: A[1,1]: \"1,000\" is not a number (numbers take no thousands separators, and "
       "their decimal separator is a point: 1000 or 1.000, not 1,000); took 1\n"},
      // As `copy con` leaves a file: Ctrl-Z after the last element.
      {"Ctrl-Z after the last element", "2\r\n4 7\r\n2 6\x1a", "2\n4 7\n2 6\n",
       "matinv: A[2,2]: \"6\\x1a\" is not a number (\\x1a is Ctrl-Z, 0x1A, which ends a file "
       "typed at a Windows console: press Enter before it, or delete it); took 6\n"},
      {"input ending early", "2\n4 7\n2\n", "2\n4 7\n2 0\n",
       "matinv: A[2,2]: the input ended before a reply; A[2,2] is 0\n"},
      {"input ending at the start", "2\n", "2\n0 0\n0 0\n",
       "matinv: A[1,1]: the input ended before a reply; A[1,1] and the elements after it are "
       "0\n" +
           singular},
      {"word as dimension", "two\n", "0\n",
       "matinv: the dimension: \"two\" is not a number; there are no elements\n"},
      {"empty input", "", "0\n",
       "matinv: the dimension: the input ended before a reply; there are no elements\n"},
      {"negative dimension", "-3\n", "0\n",
       "matinv: the dimension: -3 is negative; there are no elements\n"},
      {"the dimension -1", "-1\n", "0\n",
       "matinv: the dimension: -1 is negative; there are no elements\n"},
      // The dimension stops at the point, and ".5" answers A[1,1].
      {"fractional dimension", "2.5\n7\n2\n6\n", "2\n0.5\n7\n2\n6\n",
       "matinv: the dimension: \"2.5\" is not a whole number; took 2, the rest answered "
       "A[1,1], and the replies after it answered from A[1,2] on\n"},
      {"letter after the dimension", "3x\n", "3\n0 0 0\n0 0 0\n0 0 0\n",
       "matinv: the dimension: \"3x\" is not a whole number; took 3, and every element is 0\n" +
           singular},
      // "1.5.6" reads as 1.5, and ".6" answers the next prompt.
      {"second point", "2\n1.5.6 2 3\n", "2\n1.5 0.6 2 3\n",
       "matinv: A[1,1]: \"1.5.6\" is not a number; took 1.5, the rest answered A[1,2], and the "
       "replies after it answered from A[2,1] on\n"},
      // A broken word is consumed with the character that breaks it, so the
      // next reply answers the next prompt.
      {"broken word", "2\n4 nax 2 6\n", "2\n4 0 2 6\n",
       "matinv: A[1,2]: \"nax\" is not a number; A[1,2] is 0\n"},
      // A sign before the bad character is consumed with it.
      {"lone sign", "2\n4 7 -x 6\n", "2\n4 7 0 0\n",
       "matinv: A[2,1]: \"-x\" is not a number; A[2,1] and the elements after it are 0\n" +
           singular},
      {"unprintable bytes", "1\n\x01\xff\"\\\n", "1\n0\n",
       "matinv: A[1,1]: \"\\x01\\xff\\\"\\\\\" is not a number; A[1,1] is 0\n" + singular},
      // A long reply is quoted by its head and its tail.
      {"long reply", "1\n" + std::string(30, 'z') + "\n", "1\n0\n",
       "matinv: A[1,1]: \"" + std::string(16, 'z') + "..." + std::string(8, 'z') +
           "\" is not a number; A[1,1] is 0\n" + singular},
      // Only the first problem is told; the later one is a consequence.
      {"two problems", "2\n4 7x\n2 y\n", "2\n4 7\n0 0\n",
       "matinv: A[1,2]: \"7x\" is not a number; took 7, and the elements after it are 0\n" +
           singular},
      // An exponent letter or sign with no digits after it is left out of
      // the value, though consumed.
      {"exponent without digits", "2\n1e 7\n2 6\n", "2\n1 7\n2 6\n",
       "matinv: A[1,1]: \"1e\" is not a number; took 1\n"},
      {"exponent sign without digits", "2\n4 7\n2 6e+\n", "2\n4 7\n2 6\n",
       "matinv: A[2,2]: \"6e+\" is not a number; took 6\n"},
      // The line feed that breaks the word is consumed, not quoted.
      {"broken word at the end of a line", "2\nin\n7 2 6\n", "2\n0 7 2 6\n",
       "matinv: A[1,1]: \"in\" is not a number; A[1,1] is 0\n"},
      // "took" gives the value stored.
      {"number beyond float", "1\n" + std::string(1000000, '9') + ",5\n", "1\ninf\n",
       "matinv: A[1,1]: \"" + std::string(16, '9') +
           "...999999,5\" is not a number (numbers are separated by spaces or line feeds, and the "
           "decimal separator is a point, as in 4.5); took inf\n"
           "matinv: A[1,1]: " +
           std::string(16, '9') + "..." + std::string(8, '9') +
           " is beyond single precision (largest 3.4e+38) and is stored as inf\n"
           "matinv: warning: the results contain values that are not finite numbers\n"},
      // The rest of a dimension answers the question asked after it.
      {"refused dimension with a letter", "25x\n", "25\n0\n",
       "matinv: the dimension: \"25x\" is not a whole number; took 25, which is too large; "
       "the rest of the reply is no dimension, so there are no elements\n"},
      {"refused dimension with a decimal comma", "25,5\n", "25\n0\n",
       "matinv: the dimension: \"25,5\" is not a whole number (numbers are separated by spaces or "
       "line feeds, and the decimal separator is a point, "
       "as in 4.5); took 25, which is "
       "too large; the rest of the reply is no dimension, so there are no elements\n"},
      {"refused dimension whose rest is one", "25+1 5\n", "25\n1\n5\n",
       "matinv: the dimension: \"25+1\" is not a whole number; took 25, which is too large; "
       "the rest of the reply was taken as the dimension, 1\n"},
      // "." answers A[1,1] and stores nothing, so every reply moves on one.
      {"point after the dimension", "2.\n4 7\n2 6\n", "2\n0 4 7 2\n",
       "matinv: the dimension: \"2.\" is not a whole number; took 2, the rest left A[1,1] at "
       "0, and the replies after it answered from A[1,2] on\n"},
      // "took" gives the shortest digits that read back, as people write them.
      {"plain digits", "1\n100000x\n", "1\n100000\n",
       "matinv: A[1,1]: \"100000x\" is not a number; took 100000\n"
       "matinv: note: every element of the inverse prints as 0.000, which three decimals cannot "
       "show; the largest is 0.00001; 'matinv --fractions' prints the inverse exactly\n"},
      // Nothing after nan is looked at until the next read, or, at the last
      // element, the closing reads: its line comes after the results then.
      {"any NaN", "2\nnanx 1 2 3\n", "2\nnan\n",
       "matinv: A[1,1]: \"nanx\" is not a number; took nan, and the elements after it are 0\n"
       "matinv: warning: the results contain values that are not finite numbers\n"},
      {"any NaN at the last element", "1\n-nanx\n", "1\nnan\n",
       "matinv: warning: the results contain values that are not finite numbers\n"
       "matinv: A[1,1]: \"-nanx\" is not a number; took nan\n"},
      // Every element read after the reply is accounted for: "1." is the
      // number, and each "." of the rest fails on its own.
      {"points after a number", "2\n1... 7\n2 6\n", "2\n1 0\n0 7\n",
       "matinv: A[1,1]: \"1...\" is not a number; took 1, the rest left A[1,2] and A[2,1] at "
       "0, and the replies after it answered from A[2,2] on\n"},
      {"points after a number, three by three", "3\n1... 7\n2 6\n", "3\n1 0 0\n7 2 6\n0 0 0\n",
       "matinv: A[1,1]: \"1...\" is not a number; took 1, the rest left A[1,2] and A[1,3] at "
       "0, and the replies after it answered from A[2,1] on\n" +
           singular},
      // The rest answers A[1,2] with -2, then "x" stops every later read.
      {"rest that answers, then stops", "2\n1-2x 7\n2 6\n", "2\n1 -2\n0 0\n",
       "matinv: A[1,1]: \"1-2x\" is not a number; took 1, the rest answered A[1,2], then left "
       "A[2,1] and A[2,2] at 0, and the replies after it answered no element\n" +
           singular},
      {"rest that answers two", "2\n1.5.3.4 7\n2 6\n", "2\n1.5 .3\n.4 7\n",
       "matinv: A[1,1]: \"1.5.3.4\" is not a number; took 1.5, the rest answered A[1,2] and "
       "A[2,1], and the replies after it answered from A[2,2] on\n"},
      // The input ends right after the rest, with no line feed.
      {"rest at the end of the input", "2\n1-2", "2\n1 -2\n0 0\n",
       "matinv: A[1,1]: \"1-2\" is not a number; took 1, the rest answered A[1,2], and A[2,1] "
       "and the elements after it are 0\n" +
           singular},
      // The line feed that breaks "in" is the rest's; 7 is typed for A[1,2]
      // but answers A[2,1].
      {"rest that is a broken word", "2\n6in\n7 2\n", "2\n6 0\n7 2\n",
       "matinv: A[1,1]: \"6in\" is not a number; took 6, the rest left A[1,2] at 0, and the "
       "replies after it answered from A[2,1] on\n"},
      // Too many clauses for one line: it ends after the last that fits.
      {"rest of many clauses", "20\n" + repeated("1-.-", 200) + "\n",
       "20\n1 0" + repeated(" -1 0", 199),
       // The whole line, however long: every clause, none cut.
       "matinv: A[1,1]: \"1-.-1-.-1-.-1-.-...-.-1-.-1...\" is not a number; took 1, " +
           alternating_clauses(20) + "\n" + singular},
      // The largest dimension is taken; only the letter is wrong.
      {"largest dimension with a letter", "20x\n", "20\n",
       "matinv: the dimension: \"20x\" is not a whole number; took 20, and every element is 0\n" +
           singular},
      // Quoted as typed, not as the saturated value.
      {"dimension beyond int", "4294967298\n", "4294967298\n",
       "matinv: the dimension: 4294967298 is too large (the largest is 20); no number followed "
       "it, so there are no elements\n"},
      // A refused dimension is asked for again; that reply is judged.
      {"bad reply after a refusal", "21\nabc\n", "21\n0\n",
       "matinv: the dimension: 21 is too large (the largest is 20); no number followed it, so "
       "there are no elements\n"},
      // The warning about the results still follows.
      {"with a warning", "1\n1e-39x\n", "1\n1e-39\n",
       "matinv: A[1,1]: \"1e-39x\" is not a number; took 1e-39\n"
       "matinv: warning: the inverse cannot be trusted: numbers in the elimination grew beyond "
       "single precision's range; scaling A by a power of ten may avoid it, and 'matinv --exact' "
       "prints the exact inverse\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.out, run(c.equivalent).out);
    EXPECT_EQ(outcome.err, c.expected_err);
    EXPECT_EQ(outcome.status, ExitStatus::kInputProblem);
  }
}

TEST(DialogueTest, ReportsAnInputThatCannotBeRead) {
  const std::string reason = std::strerror(EIO);
  struct Case {
    std::string name;
    std::string before_error;
    std::string equivalent;  // clean input that gives the same standard output
    std::string expected_err;
  };
  const std::vector<Case> cases = {
      {"at the dimension", "", "0\n",
       "matinv: the dimension: the input could not be read (" + reason +
           "); there are no elements\n"},
      {"at an element", "2\n4 7\n2", "2\n4 7\n2 0\n",
       "matinv: A[2,2]: the input could not be read (" + reason + "); A[2,2] is 0\n"},
      // Every reply was read; the error met in the closing reads is told all
      // the same.
      {"in the closing reads", "1\n5\n", "1\n5\n\n",
       "matinv: the input could not be read (" + reason + ")\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringSource in(c.before_error, SIZE_MAX, SIZE_MAX, EIO);
    const Outcome outcome = run(in);
    EXPECT_EQ(outcome.out, run(c.equivalent).out);
    EXPECT_EQ(outcome.err, c.expected_err);
    EXPECT_EQ(outcome.status, ExitStatus::kInputProblem);
  }
}

TEST(DialogueTest, ReadsTheDimensionAgainAfterOneAboveTheLimit) {
  // From a file or a pipe the next number is the dimension: the dialogue
  // goes on, but with a matrix the input may not have meant.
  const Outcome outcome = run("25\n21\n1\n5\n");
  EXPECT_EQ(outcome.out, kDimensionPrompt + kDimensionPrompt +
                             transcript(1, {"     5.000 "}, {"     0.200 "}, {"     1.000 "}));
  EXPECT_EQ(outcome.err,
            "matinv: the dimension: 25 is too large (the largest is 20); so was the number after "
            "it, and the next number was taken as the dimension, 1\n");
  EXPECT_EQ(outcome.status, ExitStatus::kInputProblem);

  const Outcome once = run("21 2\n4 7\n2 6\n");
  EXPECT_EQ(once.err,
            "matinv: the dimension: 21 is too large (the largest is 20); the next number was "
            "taken as the dimension, 2\n");
  EXPECT_EQ(once.status, ExitStatus::kInputProblem);

  // The dimension taken then is 0: there are no elements, and the line
  // says so to its end.
  const Outcome zero = run("25\n0\n");
  EXPECT_EQ(zero.err,
            "matinv: the dimension: 25 is too large (the largest is 20); the next number was "
            "taken as the dimension, 0, so there are no elements\n");
  EXPECT_EQ(zero.status, ExitStatus::kInputProblem);
  // 20 is taken at once, 21 is not.
  EXPECT_EQ(run("20\n").err.find("too large"), std::string::npos);
}

TEST(DialogueTest, ReportsAMatrixWithoutAnInverse) {
  const std::string invertible =
      "matinv: A as typed has an inverse, but single precision cannot compute it (elimination "
      "found no nonzero pivot); 'matinv --exact' prints it";
  struct Case {
    std::string name;
    std::string input;
    std::string expected_out;
    std::string expected_err;
  };
  const std::vector<Case> cases = {
      {"rank one", "2\n1 2\n2 4\n",
       singular_transcript(2, {"     1.000      2.000 ", "     2.000      4.000 "}), kSingular},
      {"zero element", "1\n0\n", singular_transcript(1, {"     0.000 "}), kSingular},
      // Not singular as typed: single precision holds 1e-50 as 0.
      {"below single precision", "2\n1e-50 0\n0 1e-50\n",
       singular_transcript(2, {"     0.000      0.000 ", "     0.000      0.000 "}),
       // The cause first.
       "matinv: A[1,1] = 1e-50 is below single precision and is stored as 0, so single "
       "precision cannot invert A (elimination found no nonzero pivot); A as typed has an "
       "inverse, which 'matinv --exact' prints\n"},
      // Its determinant is 7 * 2^-447, but elimination among subnormal
      // numbers loses the pivot.
      {"subnormal elimination", "3\n-2e-45 7e-45 3e-45\n6e-45 -8e-45 -4e-45\n-1e-44 -0 1e-45\n",
       singular_transcript(
           3, {"    -0.000      0.000      0.000 ", "     0.000     -0.000     -0.000 ",
               "    -0.000     -0.000      0.000 "}),
       invertible + "\n"},
      // Its determinant is 1e-9, which single precision loses.
      {"invertible as typed", "2\n1 1\n1 1.000000001\n",
       singular_transcript(2, {"     1.000      1.000 ", "     1.000      1.000 "}),
       invertible + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.out, c.expected_out);
    EXPECT_EQ(outcome.err, c.expected_err);
    EXPECT_EQ(outcome.status, ExitStatus::kSingular);
  }
}

// The dialogue's input for a matrix given by rows; "%.9g" restores each float.
std::string matrix_input(const Rows& rows) {
  std::string input = std::to_string(rows.size()) + "\n";
  for (const auto& row : rows) {
    for (const float value : row) {
      char number[32];
      std::snprintf(number, sizeof number, "%.9g ", static_cast<double>(value));
      input += number;
    }
    input += "\n";
  }
  return input;
}

// The lines on standard error other than the notes on the inverse's digits
// ("matinv: note: ... inverse[").
// Returns the lines of `err` that are not warnings.
std::string without_warnings(const std::string& err) {
  std::string kept;
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = err.find('\n', start) + 1;
    const std::string line = err.substr(start, end - start);
    if (!line.starts_with("matinv: warning: ")) {
      kept += line;
    }
    start = end;
  }
  return kept;
}

std::string without_digit_notes(const std::string& err) {
  std::string kept;
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = err.find('\n', start) + 1;
    const std::string line = err.substr(start, end - start);
    if (!line.starts_with("matinv: note: ") || line.find("inverse[") == std::string::npos) {
      kept += line;
    }
    start = end;
  }
  return kept;
}

TEST(DialogueTest, WarnsWhenTheInverseCannotBeTrusted) {
  const std::string off_by = "matinv: warning: the inverse may be off by up to ";
  const std::string not_finite =
      "matinv: warning: the results contain values that are not finite numbers\n";
  const std::string exact_prints = "; 'matinv --exact' prints the exact inverse\n";
  // Where A as typed has an exact inverse, the warning says how to print it.
  const std::string not_finite_typed =
      "matinv: warning: the results contain values that are not finite numbers" + exact_prints;
  const std::string overflowed =
      "matinv: warning: the inverse cannot be trusted: numbers in the elimination grew beyond "
      "single precision's range; scaling A by a power of ten may avoid it, and 'matinv --exact' "
      "prints the exact inverse\n";
  struct Case {
    std::string name;
    std::string input;
    std::string expected_warning;  // the start of the lines on stderr, or ""
  };
  const std::vector<Case> cases = {
      {"two by two example", matrix_input({{4, 7}, {2, 6}}), ""},
      {"three by three example", matrix_input({{0, 2, 1}, {1, 0, 3}, {2, 1, 0}}), ""},
      {"Hilbert of order 5", matrix_input(hilbert(5)), ""},
      {"Hilbert of order 6", matrix_input(hilbert(6)), off_by + "1.6 % "},
      // The float inverse's residuals prove the figure.
      {"Hilbert of order 7", matrix_input(hilbert(7)), off_by + "11 % "},
      // Its condition estimate is 4.8e+07, yet its inverse is within 6e-6:
      // proved, so no warning.
      {"accurate despite its condition",
       "2\n4.03026388e-05 0.000361930492\n0.110608041 0.993864059\n", ""},
      // Its inverse is 2.6 % off: the enclosures leave digits undecided,
      // and the exact inverse gives the figure.
      {"inaccurate",
       "3\n0.0122111719 -0.0509612635 -0.0996884927\n-0.0614075996 0.27431196 0.534850717\n"
       "0.0804123282 -0.35806489 -0.698252678\n",
       off_by + "2.6 % (from the exact inverse of A as typed; condition number about "
                "2.6e+06); 'matinv --exact' prints the exact inverse\n"},
      // The stored matrix's inverse would pass; the typed one's is 4.9 % off.
      {"a digit single precision drops", "2\n1 1\n1 1.000001\n",
       off_by + "4.9 % (from the exact inverse of A as typed, for A as typed: A[2,2] = "
                "1.000001 is stored as 1.00000095; condition number about 4.0e+06); 'matinv "
                "--exact' prints the exact inverse\n"},
      {"a digit that nine digits show", "2\n1 1\n1 1.00000012\n",
       off_by + "0.67 % (from the exact inverse of A as typed, for A as typed: "
                "A[2,2] = "
                "1.00000012 is stored as 1.000000119; condition number about 3.3e+07); 'matinv "
                "--exact' prints the exact inverse\n"},
      // Nine digits, 1.00000012, would be the same number as the text.
      {"a digit that nine digits show as the text", "2\n1 1\n1 1.000000120\n",
       off_by + "0.67 % (from the exact inverse of A as typed, for A as typed: "
                "A[2,2] = 1.000000120 is stored as 1.000000119; condition number about 3.3e+07); "
                "'matinv --exact' prints the exact inverse\n"},
      // A text longer than a quote: "stored as" still differs from it.
      {"a long text that nine digits show as the text", "2\n1 1\n1 1.000000120000000000000000000\n",
       off_by + "0.67 % (from the exact inverse of A as typed, for A as typed: A[2,2] = "
                "1.00000012000000...00000000 is stored as 1.000000119; condition number about "
                "3.3e+07); 'matinv --exact' prints the exact inverse\n"},
      // A figure of 100 % or more: the words follow it. No bound is proved,
      // and the exact inverse gives the error.
      {"an error above 100 %",
       "4\n59999.99549599442 10000 89999.9980314382 -80000.00000000000013\n"
       "80 -92.8569583047 90 56.8408927012\n50 10 0 -40\n"
       "-80 92.85695830472842 -90 -56.8408927012174157\n",
       "matinv: warning: no digit of the inverse can be trusted: it may be off by up to 1.1e+02 "
       "% (from the exact inverse of A as typed; condition number about 1.3e+16); 'matinv --exact' "
       "prints the exact inverse\n"},
      // The element named is the one whose rounding moves the inverse most:
      // the first of two alike; the one that a column sum of the inverse
      // and a row maximum weigh most; not its transpose.
      {"the first of two elements alike", "4\n1 1 0 0\n1 1.000001 0 0\n0 0 1 1\n0 0 1 1.000001\n",
       off_by + "4.9 % (from the exact inverse of A as typed, for A as typed: "
                "A[2,2] = 1.000001 is stored as 1.00000095; condition number about 4.0e+06); "
                "'matinv --exact' prints the exact inverse\n"},
      {"weighed by a column sum", "4\n2 6 0 0\n2 6.00004 0 0\n0 0 2 1\n0 0 2 1.00004\n",
       off_by + "0.14 % (from the exact inverse of A as typed, for A as typed: "
                "A[2,2] = 6.00004 is stored as 6.00004005; condition number about 1.2e+06); "
                "'matinv --exact' prints the exact inverse\n"},
      {"weighed by a row maximum", "4\n4 1 0 0\n16 4.00002 0 0\n0 0 4 5\n0 0 8 10.00002\n",
       off_by + "0.14 % (from the exact inverse of A as typed, for A as typed: "
                "A[2,2] = 4.00002 is stored as 4.00002003; condition number about 5.0e+06); "
                "'matinv --exact' prints the exact inverse\n"},
      {"above the diagonal", "2\n1 1.000001\n1 1\n",
       off_by + "4.9 % (from the exact inverse of A as typed, for A as typed: "
                "A[1,2] = 1.000001 is stored as 1.00000095; condition number about 4.0e+06); "
                "'matinv --exact' prints the exact inverse\n"},
      // The float inverse's residuals prove nothing (the guard of the bound,
      // not a figure); the exact inverse gives it.
      {"no bound from the float inverse", "2\n6 3\n6.00000048 3\n",
       off_by + "35 % (from the exact inverse of A as typed; condition number "
                "about 7.5e+07); 'matinv --exact' prints the exact inverse\n"},
      // Its typed error is 8e-6.
      {"tenths", "3\n0.1 0.2 0.3\n0.4 0.5 0.6\n0.7 0.8 0.91\n", ""},
      {"no digit right", "2\n0.241877362 0.220334977\n-0.157019898 -0.143035188\n",
       off_by + "38 % (from the exact inverse of A as typed; condition number about 1.1e+08); "
                "'matinv --exact' prints the exact inverse\n"},
      {"an infinity in A", "2\ninf 1\n0 1\n", not_finite},
      {"a NaN in A", "1\nnan\n", not_finite},
      {"beyond single precision", "1\n1e39\n",
       "matinv: A[1,1]: 1e39 is beyond single precision (largest 3.4e+38) and is stored as inf\n" +
           not_finite_typed},
      {"several beyond single precision", "2\n1 -1e39\n-4e50 3\n",
       "matinv: A[1,2]: -1e39 is beyond single precision (largest 3.4e+38) and is stored as "
       "-inf; so is 1 more element\n" +
           not_finite_typed},
      {"three beyond single precision", "2\n1e39 1e39\n-1e39 1\n",
       "matinv: A[1,1]: 1e39 is beyond single precision (largest 3.4e+38) and is stored as "
       "inf; so is 1 more element, and 1 more element is stored as -inf\n" +
           not_finite_typed},
      {"beyond single precision of the other sign", "2\n-1e39 1e40\n1e41 1\n",
       "matinv: A[1,1]: -1e39 is beyond single precision (largest 3.4e+38) and is stored as "
       "-inf; 2 more elements are stored as inf\n" +
           not_finite_typed},
      // An infinity typed as such is no number beyond the range.
      {"one beyond single precision, one infinity", "2\n1e39 inf\n0 1\n",
       "matinv: A[1,1]: 1e39 is beyond single precision (largest 3.4e+38) and is stored as "
       "inf\n" +
           not_finite},
      // A quote of 24 characters, all shown.
      {"a long number beyond single precision", "1\n10000000000000000000e100\n",
       "matinv: A[1,1]: 10000000000000000000e100 is beyond single precision (largest 3.4e+38) "
       "and is stored as inf\n" +
           not_finite_typed},
      // 1/1e-39 overflows single precision.
      {"an overflowing inverse", "1\n1e-39\n", overflowed},
      // Condition number 1, but 3.4e38 + 3.4e38 overflows.
      {"an overflowing elimination", "2\n3.4e38 3.4e38\n3.4e38 -3.4e38\n", overflowed},
      // Rows scaled from 1e-25 to 1e17: A times the inverse overflows, yet
      // the left residual proves the inverse.
      // The check overflows, and the bound still warns.
      {"an overflowing check of an inaccurate inverse", "2\n3e38 3e38\n1 1.000001\n",
       "matinv: warning: the check product overflowed single precision's range; the inverse is "
       "judged by its bound alone\n" +
           off_by +
           "4.9 % (from the exact inverse of A as typed, for A as "
           "typed: A[2,2] = 1.000001 is stored as 1.00000095; condition number about "
           "6.0e+44); 'matinv --exact' prints the exact inverse\n"},
      {"an overflowing check",
       "3\n0.000297195278 0.000992864254 -0.000935978605\n"
       "-9.59608468e-25 -1.99042746e-25 -6.12857557e-25\n"
       "-1.25337308e+17 -3.22200909e+16 2.71396664e+17\n",
       "matinv: warning: the check product overflowed single precision's range; the inverse is "
       "judged by its bound alone\n"},
      {"an inverse that three decimals cannot show", "1\n4000\n",
       "matinv: note: every element of the inverse prints as 0.000, which three decimals cannot "
       "show; the largest is 0.00025; 'matinv --fractions' prints the inverse exactly\n"},
      // -0.000 is a printed zero too, and the largest keeps its sign.
      {"a negative inverse that three decimals cannot show", "1\n-4000\n",
       "matinv: note: every element of the inverse prints as 0.000, which three decimals cannot "
       "show; the largest is -0.00025; 'matinv --fractions' prints the inverse exactly\n"},
      {"the first of the largest", "2\n4000 0\n0 -4000\n",
       "matinv: note: every element of the inverse prints as 0.000, which three decimals cannot "
       "show; the largest is 0.00025; 'matinv --fractions' prints the inverse exactly\n"},
      // A digit at most: -0.009 for -1/110 and 0.005 rounded from 0.0045.
      {"an inverse that three decimals show one digit of", "2\n-110 0\n0 222.22\n",
       "matinv: note: every element of the inverse prints as 0.009 or less in magnitude, one "
       "digit at most, which hides most of its digits; the largest is -0.009090909; 'matinv "
       "--fractions' prints the inverse exactly\n"},
      {"an inverse with an element of two digits", "2\n-110 0\n0 100\n", ""},
      {"no rows", "0\n", ""},
      // The quick bound, from the right residual alone, exceeds the
      // tolerance; the full proof's figure is the one said.
      {"the full proof's figure", "2\n1e4 3e4\n1e6 3000100\n",
       off_by + "0.11 % (a bound proved from the products of A and the inverse; condition "
                "number about 1.2e+07)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The notes on the inverse's digits are judged by their own tests.
    const Outcome outcome = run(c.input);
    const std::string err = without_digit_notes(outcome.err);
    EXPECT_EQ(err.substr(0, c.expected_warning.size()), c.expected_warning);
    if (c.expected_warning.empty()) {
      EXPECT_EQ(err, "");
    } else if (c.expected_warning.back() == '\n') {
      EXPECT_EQ(err, c.expected_warning);
    } else {
      EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
    EXPECT_EQ(outcome.status, ExitStatus::kCompleted);
  }
}

TEST(DialogueTest, NamesThePrintedDigitsThatAreNotTheExactInverses) {
  // Each line's figures are checked against the exact inverse elsewhere;
  // here, the words: up to three elements named with their right digits,
  // more counted, the undecided explained, and silence where every digit
  // is proved.
  struct Case {
    std::string name;
    std::string input;
    std::string expected_err;
  };
  const std::vector<Case> cases = {
      {"one", "4\n8 4 1 8\n-7 6 6 8\n1 1 -2 -4\n6 -1 -5 -7\n",
       "matinv: note: inverse[3,3] prints -72.572; the exact inverse of A as typed has -72.571\n"},
      {"two", "4\n7 -6 -9 7\n-8 -4 5 -8\n-3 9 -9 8\n-7 1 5 -6\n",
       "matinv: note: inverse[1,2] and inverse[4,4] print -2.808 and -12.925; the exact inverse "
       "of A as typed has -2.809 and -12.926\n"},
      {"three", "5\n-1 8 7 -6 -4\n8 5 -8 6 -9\n6 -1 7 1 1\n2 -5 8 -1 6\n1 2 0 4 -3\n",
       "matinv: note: inverse[2,4], inverse[4,4] and inverse[5,3] print 39.605, 11.586 and "
       "-39.086; the exact inverse of A as typed has 39.606, 11.587 and -39.087\n"},
      {"many", "4\n0 -7 0 1\n4 4 -7 -7\n0 -7 -4 -8\n-6 7 4 -6\n",
       "matinv: note: 12 of the 16 printed elements of the inverse differ from the exact "
       "inverse of A as typed, by up to 0.005 (inverse[1,1] prints 455.005 for 455.000); "
       "condition number about 2.8e+04\n"},
      // Ties, decided by the exact inverse: 1/2000 is 0.0005, which rounds
      // to even, 0.000; the float above it prints 0.001.
      {"a tie binary cannot hold", "1\n2000\n",
       "matinv: note: every element of the inverse prints as 0.009 or less in magnitude, one "
       "digit at most, which hides most of its digits; the largest is 0.0005; 'matinv "
       "--fractions' prints the inverse exactly\n"
       "matinv: note: inverse[1,1] prints 0.001; the exact inverse of A as typed has 0.000 "
       "(exactly 0.0005, a tie, rounded to even)\n"},
      {"a tie in a larger matrix", "2\n2000 0\n0 1\n",
       "matinv: note: inverse[1,1] prints 0.001; the exact inverse of A as typed has 0.000 "
       "(exactly 0.0005, a tie, rounded to even)\n"},
      {"a tie binary holds", "1\n16\n", ""},
      {"a tie among many", "1\n80\n",
       "matinv: note: inverse[1,1] prints 0.013; the exact inverse of A as typed has 0.012 "
       "(exactly 0.0125, a tie, rounded to even)\n"},
      // A near tie that the enclosures cannot tell, and elements of 10^11
      // or more, decided exactly.
      {"a near tie", "2\n6 2\n1 3.00000000000000000000001\n",
       "matinv: note: inverse[1,1] prints 0.188; the exact inverse of A as typed has 0.187\n"},
      {"10^11 or more", "2\n-2.39943083e+11 0.127740929\n-63.9255312 2.69734166e-11\n",
       "matinv: note: inverse[2,2] prints -141657800704.000; the exact inverse of A as typed has "
       "-141657790722.204\n"},
      {"a large element", "1\n1.00000002e-11\n",
       "matinv: note: inverse[1,1] prints 99999997952.000; the exact inverse of A as typed has "
       "99999998000.000\n"},
      {"too large for a double's third decimal", "2\n1e19 1e19\n1e-19 2e-19\n",
       "matinv: note: inverse[1,2] and inverse[2,2] print -9999999980506447872.000 and "
       "9999999980506447872.000; the exact inverse of A as typed has "
       "-10000000000000000000.000 and 10000000000000000000.000\n"},
      // Decided exactly where no bound is proved: the count is exact.
      {"many, no bound",
       "4\n59999.99549599442 10000 89999.9980314382 -80000.00000000000013\n"
       "80 -92.8569583047 90 56.8408927012\n50 10 0 -40\n"
       "-80 92.85695830472842 -90 -56.8408927012174157\n",
       "matinv: note: 12 of the 16 printed elements of the inverse differ from the exact "
       "inverse of A as typed, by up to 61561431911.704 (inverse[2,2] prints -290130.719 for "
       "61561141780.985); condition number about 1.3e+16\n"},
      // Where the exact inverse would take too long: the note says which
      // elements stay open, and why.
      // Nor is it pointed to.
      {"a text too long to take exactly", "1\n2" + std::string(200, '0') + "1e-198\n",
       "matinv: note: every element of the inverse prints as 0.009 or less in magnitude, one "
       "digit at most, which hides most of its digits; the largest is 0.0005\n"
       "matinv: note: the digits of inverse[1,1] could not be proved: it is 0.000 or 0.001 to "
       "three decimals, and its exact value is too near 0.0005 to tell which; the exact inverse "
       "was not computed, as A[1,1] has over 200 significant digits\n"},
      {"an exponent too large to take exactly", "2\n1 4e-1000000\n0 2000\n",
       "matinv: note: the digits of inverse[2,2] could not be proved: it is 0.000 or 0.001 to "
       "three decimals, and its exact value is too near 0.0005 to tell which; the exact inverse "
       "was not computed, as it would take too long\n"},
      {"every digit right", "2\n4 7\n2 6\n", ""},
      // -2^40 prints exactly: the sign of an element of 10^11 or more counts.
      {"a negative element of 10^11 or more", "1\n-0x1p-40\n", ""},
      {"10^11 or more, the exact inverse declined", "1\n1." + std::string(199, '0') + "1e-12\n",
       "matinv: note: the digits of inverse[1,1] could not be proved: it is 10^11 or more, beyond "
       "what the proof in double decides; the exact inverse was not computed, as A[1,1] has over "
       "200 significant digits\n"},
      // No bound at all: the warning says so, and no note adds undecided
      // digits.
      {"no bound, the exact inverse declined",
       "2\n0.9999999 1\n1 1.0000001" + std::string(199, '0') + "1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.input);
    EXPECT_EQ(without_warnings(outcome.err), c.expected_err);
    EXPECT_EQ(outcome.status, ExitStatus::kCompleted);
  }
}

TEST(DialogueTest, PrintsTheExactInverseOnRequest) {
  using Inverse = DialogueOptions::Inverse;
  struct Case {
    std::string name;
    std::string input;
    Inverse inverse;
    std::string expected_out;  // the whole of it
    std::string expected_err;
    ExitStatus status;
  };
  const std::vector<Case> cases = {
      // Single precision finds no pivot; the exact inverse is all integers,
      // and A times it, exactly, is I.
      {"invertible as typed", "2\n1 1\n1 1.000000001\n", Inverse::kExact,
       transcript(2, {"     1.000      1.000 ", "     1.000      1.000 "},
                  {"1000000001.000 -1000000000.000 ", "-1000000000.000 1000000000.000 "},
                  {"     1.000      0.000 ", "     0.000      1.000 "}),
       "", ExitStatus::kCompleted},
      // The tie 1/80 = 0.0125 rounds to even; A times the printed 0.012 is
      // 0.96 exactly.
      {"a tie", "1\n80\n", Inverse::kExact,
       transcript(1, {"    80.000 "}, {"     0.012 "}, {"     0.960 "}), "",
       ExitStatus::kCompleted},
      // A tiny negative value prints as -0.000, as "%10.3f" prints it.
      {"a negative zero", "2\n0 1\n1 0.0001\n", Inverse::kExact,
       transcript(2, {"     0.000      1.000 ", "     1.000      0.000 "},
                  {"    -0.000      1.000 ", "     1.000      0.000 "},
                  {"     1.000      0.000 ", "     0.000      1.000 "}),
       "", ExitStatus::kCompleted},
      {"fractions", "2\n4 7\n2 6\n", Inverse::kFractions,
       transcript(2, {"     4.000      7.000 ", "     2.000      6.000 "},
                  {"       3/5      -7/10 ", "      -1/5        2/5 "},
                  {"         1          0 ", "         0          1 "}),
       "", ExitStatus::kCompleted},
      // A common width wider than 10 for every column of the block.
      {"wide fractions", "2\n3 0\n0 0.00000007\n", Inverse::kFractions,
       transcript(2, {"     3.000      0.000 ", "     0.000      0.000 "},
                  {"        1/3           0 ", "          0 100000000/7 "},
                  {"         1          0 ", "         0          1 "}),
       "", ExitStatus::kCompleted},
      // Singular as typed: as without the option.
      {"singular", "2\n1 2\n2 4\n", Inverse::kExact,
       singular_transcript(2, {"     1.000      2.000 ", "     2.000      4.000 "}), kSingular,
       ExitStatus::kSingular},
      // No exact value: one line, then as without the option.
      {"an infinity", "1\ninf\n", Inverse::kExact,
       transcript(1, {"       inf "}, {"     0.000 "}, {"       nan "}),
       "matinv: A[1,1] is not a finite number, so A has no exact inverse; the inverse printed is "
       "single precision's\n"
       "matinv: warning: the results contain values that are not finite numbers\n",
       ExitStatus::kCompleted},
      {"a text too long", "1\n1" + std::string(200, '0') + "1e-201\n", Inverse::kFractions,
       transcript(1, {"     1.000 "}, {"     1.000 "}, {"     1.000 "}),
       "matinv: the exact inverse of A as typed was not computed, as A[1,1] has over 200 "
       "significant digits; the inverse printed is single precision's\n",
       ExitStatus::kCompleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueOptions options;
    options.inverse = c.inverse;
    const Outcome outcome = run(c.input, options);
    EXPECT_EQ(outcome.out, c.expected_out);
    EXPECT_EQ(outcome.err, c.expected_err);
    EXPECT_EQ(outcome.status, c.status);
  }
}

TEST(DialogueTest, WarningLeavesStandardOutputAsItIs) {
  const Outcome outcome = run("3\n1 2 3\n4 5 6\n7 8 9\n");
  EXPECT_EQ(
      outcome.out,
      transcript(3,
                 {"     1.000      2.000      3.000 ", "     4.000      5.000      6.000 ",
                  "     7.000      8.000      9.000 "},
                 {"-1334552.250 2669103.250 -1334551.375 ", "2669102.500 -5338205.000 2669102.750 ",
                  "-1334550.500 2669102.250 -1334551.250 "},
                 {"     1.250     -0.250      0.250 ", "     0.500      1.500      0.500 ",
                  "    -0.500      2.250      0.750 "}));
  // Singular as typed: what single precision printed is noise.
  EXPECT_EQ(outcome.err,
            "matinv: A has no inverse: it is singular as typed (its determinant is exactly 0); "
            "the numbers printed as its inverse are rounding noise\n");
  EXPECT_EQ(outcome.status, ExitStatus::kSingular);
}

TEST(DialogueTest, ClosingReadsTakeTwoCharacters) {
  struct Case {
    std::string name;
    std::string input;
    std::string unread;
  };
  const std::vector<Case> cases = {
      // The line feed after the last element, and one more character.
      {"line feed and a letter", "1\n5\nzrest", "rest"},
      // A last line that ends in a space: the space and the line feed answer
      // the closing reads, so the run ends without waiting for another line.
      {"space before the line feed", "1\n5 \nrest", "rest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringSource in(c.input);
    EXPECT_EQ(run(in).status, ExitStatus::kCompleted);
    EXPECT_EQ(in.rest(), c.unread);
  }
}

TEST(DialogueTest, ReadsAFileOpenedInTextModeByteForByte) {
  // Opened as standard input is, in text mode, which on Windows would turn
  // CRLF into LF and stop at 0x1A: the dialogue reads the bytes all the
  // same, and leaves the rest where the next reader expects it.
  struct Case {
    std::string name;
    std::string bytes;
    std::string expected_err;
    std::string unread;  // without CRs, which text mode may drop
  };
  const std::vector<Case> cases = {
      // The CR and the LF after the last element answer the closing reads.
      {"CRLF line ends", "2\r\n4 7\r\n2 6\r\nREST\r\nMORE\r\n", "", "REST\nMORE\n"},
      // "x" and the CR after it answer the closing reads.
      {"CRLF and a reply that is no number", "2\r\n4 7\r\n2 x\r\nA\r\n",
       "matinv: A[2,2]: \"x\" is not a number; A[2,2] is 0\n", "\nA\n"},
      {"a 0x1A byte",
       "2\n4 7\n2 6\x1a"
       "5 REST",
       "matinv: A[2,2]: \"6\\x1a5\" is not a number (\\x1a is Ctrl-Z, 0x1A, which ends a file "
       "typed at a Windows console: press Enter before it, or delete it); took 6\n",
       " REST"},
  };
  const char* path = "dialogue_test_text_mode.tmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
    std::fclose(file);
    std::FILE* in = std::fopen(path, "r");
    ASSERT_NE(in, nullptr);
    const ScratchFile out;
    const ScratchFile err;
    ASSERT_TRUE(out && err);
    {
      InputSource source(in, out.get());
      (void)run_dialogue(source, out.get(), err.get());
    }
    std::string rest;
    for (int ch = std::fgetc(in); ch != EOF; ch = std::fgetc(in)) {
      rest += ch == '\r' ? "" : std::string(1, static_cast<char>(ch));
    }
    std::fclose(in);
    EXPECT_EQ(err.read_back(), c.expected_err);
    EXPECT_EQ(rest, c.unread);
  }
  std::remove(path);
}

TEST(DialogueTest, ReadsAnyTextFileAUserHas) {
  // PowerShell 5.1's > and Notepad's "Unicode": UTF-16 with its mark; and
  // UTF-8 with its mark. Each gives what the plain text gives.
  const std::string plain = "2\r\n4 7\r\n2 6\r\n";
  std::string little = "\xFF\xFE";
  std::string big = "\xFE\xFF";
  for (const char c : plain) {
    little += std::string{c, '\0'};
    big += std::string{'\0', c};
  }
  const Outcome expected = run(plain);
  for (const std::string& bytes : {little, big, "\xEF\xBB\xBF" + plain}) {
    const Outcome outcome = run(bytes);
    EXPECT_EQ(outcome.out, expected.out);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, ExitStatus::kCompleted);
  }
  // Without its mark, UTF-16's NUL bytes are named, with what to do.
  const Outcome unmarked = run(little.substr(2));
  EXPECT_EQ(unmarked.err.substr(0, unmarked.err.find('\n')),
            "matinv: the dimension: \"2\\x00\" is not a whole number (\\x00 is "
            "a NUL byte: the file may be UTF-16 without its byte-order mark; save it as UTF-8 "
            "or ANSI text); took 2, and every element is 0");
  EXPECT_EQ(unmarked.status, ExitStatus::kInputProblem);
}

TEST(DialogueTest, SaysHowManyNumbersAFileHoldsBeyondTheMatrix) {
  struct Case {
    std::string name;
    bool from_file;  // else from a pipe
    std::string input;
    std::string expected_err;
  };
  const std::vector<Case> cases = {
      {"a 3 x 3 after the dimension 2", true, "2\n1 2 3\n4 5 6\n7 8 9\n",
       "matinv: 5 numbers follow A's last element and were not read; the dimension, 2, may be "
       "wrong\n"},
      // What the closing reads took counts too.
      {"one more on the last line", true, "1\n4 5\n",
       "matinv: 1 number follows A's last element and was not read; the dimension, 1, may be "
       "wrong\n"},
      {"signs, points and names", true, "1\n4\n-1 .5 +inf NaN\n",
       "matinv: 4 numbers follow A's last element and were not read; the dimension, 1, may be "
       "wrong\n"},
      {"after a dimension of 0", true, "0\n1 2\n",
       "matinv: 2 numbers follow the dimension and were not read; the dimension, 0, may be "
       "wrong\n"},
      {"words that are no numbers", true, "1\n4\nend . - e5\n", ""},
      // A large file is looked through for its first MiB past what the
      // closing reads took: " 1" 524,288 times, the last 1 cut from what may
      // follow it, and the 1 the closing reads took.
      {"more than a MiB of numbers", true, std::string("1\n4\n").append(repeated("1 ", 600'000)),
       "matinv: at least 524288 numbers follow A's last element and were not read (only the "
       "first MiB after it was looked through); the dimension, 1, may be wrong\n"},
      {"a byte less than a MiB to its end", true,
       std::string("1\n4\n").append(repeated("1 ", 524'288)),
       "matinv: 524288 numbers follow A's last element and were not read; the dimension, 1, "
       "may be wrong\n"},
      {"the matrix alone", true, "2\n4 7\n2 6\n", ""},
      // From a pipe, nothing is read past the closing reads' two
      // characters, so a count would wait, or depend on what has arrived:
      // a blank, then a digit, on the line of A's last element is said
      // without one.
      {"a 3 x 3 piped after the dimension 2", false, "2\n1 2 3\n4 5 6\n7 8 9\n",
       "matinv: a number follows A's last element on its line and was not read, nor anything "
       "after it; the dimension, 2, may be wrong\n"},
      {"a tab on the line of the dimension 0", false, "0\t7\n",
       "matinv: a number follows the dimension on its line and was not read, nor anything after "
       "it; the dimension, 0, may be wrong\n"},
      {"numbers on the next line", false, "1\n4\n5 6\n", ""},
      {"a line that ends in CR LF", false, "1\n4\r\n5\r\n", ""},
      {"text after the last element", false, "1\n4 end\n", ""},
      {"a zero after the last element", false, "1\n4 0\n",
       "matinv: a number follows A's last element on its line and was not read, nor anything "
       "after it; the dimension, 1, may be wrong\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringSource source(c.input);
    if (c.from_file) {
      source.set_regular_file();
    }
    const Outcome outcome = run(source);
    EXPECT_EQ(outcome.err, c.expected_err);
    EXPECT_EQ(outcome.status,
              c.expected_err.empty() ? ExitStatus::kCompleted : ExitStatus::kInputProblem);
    // From a file, standard output is as from a pipe.
    if (c.from_file) {
      EXPECT_EQ(outcome.out, run(c.input).out);
    }
  }
  // The rest goes back to the file, after the two characters the closing
  // reads took: what a next reader of it would get.
  StringSource file("1\n4 5\n6\n");
  file.set_regular_file();
  (void)run(file);
  EXPECT_EQ(file.rest(), "\n6\n");
}

TEST(DialogueTest, FailsWhenTheResultsCannotBeWritten) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) {
    GTEST_SKIP() << "no /dev/full here";
  }
  StringSource in("1\n5\n");
  const ScratchFile err;
  ASSERT_TRUE(err);
  EXPECT_EQ(run_dialogue(in, full, err.get()), ExitStatus::kOutputError);
  EXPECT_EQ(err.read_back(), "matinv: error writing the results: No space left on device\n");
  std::fclose(full);
}

}  // namespace
