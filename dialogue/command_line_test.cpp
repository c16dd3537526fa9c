#include "dialogue/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"

namespace {

struct Answer {
  std::string out;
  std::string err;
  int status;
};

Answer answer(const std::vector<const char*>& arguments, std::FILE* out = nullptr) {
  char* out_text = nullptr;
  char* err_text = nullptr;
  std::size_t out_size = 0;
  std::size_t err_size = 0;
  std::FILE* captured_out = out != nullptr ? out : open_memstream(&out_text, &out_size);
  std::FILE* err = open_memstream(&err_text, &err_size);
  const int status =
      answer_arguments(arguments.data(), static_cast<int>(arguments.size()), captured_out, err);
  std::fclose(captured_out);
  std::fclose(err);
  Answer result{out_text != nullptr ? std::string(out_text, out_size) : "",
                std::string(err_text, err_size), status};
  std::free(out_text);
  std::free(err_text);
  return result;
}

TEST(CommandLineTest, HelpGivesUsageExitStatusesAndTheManual) {
  const Answer help = answer({"--help"});
  EXPECT_EQ(help.status, EXIT_COMPLETED);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: matinv\n")) << help.out;
  for (const char* part :
       {"  --help ", "  --version ", "Exit status:\n", "  3  ", "  4  ", "man matinv"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(help.out.find(part), std::string::npos);
  }
}

TEST(CommandLineTest, VersionIsTheProjectsVersion) {
  const Answer version = answer({"--version"});
  EXPECT_EQ(version.out, "matinv " MATINV_VERSION "\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.status, EXIT_COMPLETED);
}

TEST(CommandLineTest, RefusesAnyOtherArgumentByName) {
  struct Case {
    std::vector<const char*> arguments;
    std::string expected_err;
  };
  const std::vector<Case> cases = {
      {{"-x"}, "matinv: unknown argument \"-x\". Try 'matinv --help'.\n"},
      // An unknown argument wins over a known one, wherever it stands.
      {{"--help", "matrix.txt"}, "matinv: unknown argument \"matrix.txt\". Try 'matinv --help'.\n"},
      {{""}, "matinv: unknown argument \"\". Try 'matinv --help'.\n"},
      // Control characters cannot reach the terminal; a long one is cut.
      {{"\x1b[2J"}, "matinv: unknown argument \"\\x1b[2J\". Try 'matinv --help'.\n"},
      {{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
       "matinv: unknown argument \"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\". Try "
       "'matinv --help'.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const Answer refused = answer(c.arguments);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, c.expected_err);
    EXPECT_EQ(refused.status, EXIT_USAGE);
  }
}

TEST(CommandLineTest, FailsWhenTheAnswerCannotBeWritten) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const Answer answered = answer({"--help"}, full);
  EXPECT_EQ(answered.err, "matinv: error writing the results\n");
  EXPECT_EQ(answered.status, EXIT_OUTPUT_ERROR);
}

}  // namespace
