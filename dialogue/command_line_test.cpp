// Tests of the command line: options, help, version, refusals, a failed write.
#include "command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "dialogue.h"
#include "test_files.h"

namespace {

// What one call of read_command_line gave, as plain values a test can compare: the text written on
// each stream and the fields of the CommandLine. The file operand is not kept here, so the test of
// operands calls read_command_line itself.
struct Answer {
  std::string out;
  std::string err;
  ExitStatus status;
  bool run_dialogue;
  DialogueOptions::Inverse inverse;
};

// Reads `arguments`, capturing both output streams.
Answer answer(const std::vector<const char*>& arguments) {
  const ScratchFile out;
  const ScratchFile err;
  // Without both scratch files nothing can be captured. The empty Answer has run_dialogue false
  // and no text, so each test that uses it fails on its own expectations instead of crashing on a
  // stream that was not opened.
  if (!out || !err) {
    return {};
  }
  // The count covers the arguments alone, as no program name is put in front of them; an empty
  // vector gives a count of 0.
  const CommandLine command =
      read_command_line(arguments.data(), static_cast<int>(arguments.size()), out.get(), err.get());
  return {out.read_back(), err.read_back(), command.status, command.run_dialogue,
          command.options.inverse};
}

TEST(CommandLineTest, OptionsChooseTheInversePrinted) {
  using Inverse = DialogueOptions::Inverse;
  struct Case {
    std::vector<const char*> arguments;
    Inverse inverse;
  };
  const std::vector<Case> cases = {
      {{}, Inverse::kSinglePrecision},
      {{"--exact"}, Inverse::kExact},
      {{"--fractions"}, Inverse::kFractions},
      // The later of the two wins.
      {{"--fractions", "--exact"}, Inverse::kExact},
  };
  for (const Case& c : cases) {
    // The number of arguments works as a label for the empty list too, where back() would be
    // undefined. The two cases of one argument share the label 1, so the inverse in the failure
    // message tells them apart.
    SCOPED_TRACE(c.arguments.size());
    const Answer read = answer(c.arguments);
    EXPECT_TRUE(read.run_dialogue);
    EXPECT_EQ(read.inverse, c.inverse);
    // Joining the two streams checks in one comparison that neither got any text: accepted options
    // are silent.
    EXPECT_EQ(read.out + read.err, "");
  }
  // --help answers alone, whatever else is asked: --version, or an
  // argument it would refuse.
  for (const auto& arguments : std::vector<std::vector<const char*>>{{"--exact", "--help"},
                                                                     {"--help", "--version"},
                                                                     {"--version", "--help"},
                                                                     {"--help", "--bogus"},
                                                                     {"a", "b", "--help"}}) {
    const Answer help = answer(arguments);
    EXPECT_FALSE(help.run_dialogue);
    EXPECT_TRUE(help.out.starts_with("Usage: matinv [--exact | --fractions] [FILE]\n")) << help.out;
  }
}

TEST(CommandLineTest, NamesOneFileToReadFrom) {
  struct Case {
    std::vector<const char*> arguments;
    // Null stands for no operand at all, which differs from "-", an operand handed on as typed.
    const char* file;
  };
  const std::vector<Case> cases = {
      {{"matrix.txt"}, "matrix.txt"},
      {{"--exact", "m"}, "m"},
      {{"m", "--fractions"}, "m"},
      {{"-"}, "-"},
      {{}, nullptr},
      // After "--", every argument is a file's name.
      {{"--", "-x"}, "-x"},
      {{"--exact", "--", "--help"}, "--help"},
      {{"--", "--"}, "--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file == nullptr ? "none" : c.file);
    // The real streams will do here, since accepted operands are expected to write nothing.
    const CommandLine command =
        read_command_line(c.arguments.data(), static_cast<int>(c.arguments.size()), stdout, stderr);
    EXPECT_TRUE(command.run_dialogue);
    // A std::string must not be built from a null pointer, so null becomes "none" on both sides.
    // No case may therefore use "none" as a file name, or it would pass for a missing one.
    EXPECT_EQ(command.file == nullptr ? std::string("none") : std::string(command.file),
              c.file == nullptr ? std::string("none") : std::string(c.file));
  }
}

TEST(CommandLineTest, HelpGivesUsageExitStatusesAndTheManual) {
  const Answer help = answer({"--help"});
  EXPECT_EQ(help.status, ExitStatus::kCompleted);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: matinv")) << help.out;
  // Windows has no man, and the zip holds README.txt.
#if defined(_WIN32)
  const char* documentation = "Full documentation: README.txt";
#else
  const char* documentation = "Full documentation: man matinv";
#endif
  // The two leading spaces tie each option to its indented entry in the list: the usage line, with
  // "[--exact | --fractions]", has no such pair and cannot satisfy the search.
  for (const char* part : {"  --exact ", "  --fractions ", "  --help ", "  --version ",
                           "Exit status:\n", "  3  ", "  4  ", documentation}) {
    SCOPED_TRACE(part);
    EXPECT_NE(help.out.find(part), std::string::npos);
  }
}

TEST(CommandLineTest, VersionNamesTheProgramAndAVersion) {
  // That it is the project's version is checked on the built program by
  // VersionTest.ProgramManualAndChangelogAgree.
  const Answer version = answer({"--version"});
  // regex_match must cover the whole output, so one line with three numeric parts and its line
  // feed is all that passes; "matinv 1.2" or any extra text fails.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("matinv [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.status, ExitStatus::kCompleted);
}

TEST(CommandLineTest, RefusesAnyOtherArgumentByName) {
  struct Case {
    std::vector<const char*> arguments;
    std::string expected_err;
  };
  // Each expected line is compared whole, line feed included. For the escape character, byte 0x1b,
  // the output holds the four visible characters \x1b, hence the doubled backslash in the literal,
  // while the printable "[2J" after it stays as it is.
  const std::vector<Case> cases = {
      {{"-x"}, "matinv: unknown argument \"-x\". Try 'matinv --help'.\n"},
      // An unknown argument wins over a known one, wherever it stands,
      // but for --help.
      {{"--version", "-m"}, "matinv: unknown argument \"-m\". Try 'matinv --help'.\n"},
      {{"--", "a", "-b"},
       "matinv: more than one file named (\"a\" and \"-b\"); the matrix is read from one. Try "
       "'matinv --help'.\n"},
      // A matrix is read from one file.
      {{"a.txt", "--exact", "b.txt"},
       "matinv: more than one file named (\"a.txt\" and \"b.txt\"); the matrix is read from "
       "one. Try 'matinv --help'.\n"},
      {{"--exact", "--fraction"},
       "matinv: unknown argument \"--fraction\". Try 'matinv --help'.\n"},
      {{""}, "matinv: unknown argument \"\". Try 'matinv --help'.\n"},
      // Control characters cannot reach the terminal; a long one is cut.
      {{"-\x1b[2J"}, "matinv: unknown argument \"-\\x1b[2J\". Try 'matinv --help'.\n"},
      {{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
       "matinv: unknown argument \"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\". Try "
       "'matinv --help'.\n"},
      // One of 40 characters, the most quoted, is quoted whole.
      {{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
       "matinv: unknown argument \"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\". Try "
       "'matinv --help'.\n"},
  };
  for (const Case& c : cases) {
    // back() needs at least one argument, which each case here has; a case with an empty list
    // would need another label.
    SCOPED_TRACE(c.arguments.back());
    const Answer refused = answer(c.arguments);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, c.expected_err);
    EXPECT_EQ(refused.status, ExitStatus::kUsage);
    EXPECT_FALSE(refused.run_dialogue);
  }
}

TEST(CommandLineTest, FailsWhenTheAnswerCannotBeWritten) {
  // On Linux this device opens normally but refuses written data with ENOSPC. As stdio buffers the
  // text, the error may show only when the stream is flushed, so the status has to be settled
  // after that.
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) {
    GTEST_SKIP() << "no /dev/full here";
  }
  const ScratchFile err;
  ASSERT_TRUE(err);
  // The temporary vector lives until the end of this full expression, so its data() stays valid
  // during the call.
  EXPECT_EQ(read_command_line(std::vector<const char*>{"--help"}.data(), 1, full, err.get()).status,
            ExitStatus::kOutputError);
  // The text after the colon is the system's own wording for ENOSPC, so this comparison depends on
  // the C library and its locale.
  EXPECT_EQ(err.read_back(), "matinv: error writing the results: No space left on device\n");
  std::fclose(full);
}

}  // namespace
