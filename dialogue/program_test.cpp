// Runs the built program as a separate process: through pipes, as another
// program would drive it, and on hostile input.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class PipedProgram {
 public:
  PipedProgram() {
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], STDIN_FILENO);
      dup2(from_child[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      close(to_child[1]);
      close(from_child[0]);
      execl(MATINV_PATH, MATINV_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    input_ = to_child[1];
    output_ = from_child[0];
  }
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;
  ~PipedProgram() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(input_);
    close(output_);
  }

  bool started() const { return pid_ > 0; }

  // Reads until the output so far ends with `text`; false after `timeout_ms`
  // without new output.
  testing::AssertionResult await(const std::string& text, int timeout_ms = 5000) {
    while (!transcript_.ends_with(text)) {
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, timeout_ms) <= 0) {
        return testing::AssertionFailure() << "no \"" << text << "\" after " << timeout_ms
                                           << " ms; got \"" << transcript_ << "\"";
      }
      char buffer[256];
      const ssize_t got = read(output_, buffer, sizeof buffer);
      if (got <= 0) {
        return testing::AssertionFailure() << "output ended before \"" << text << "\"";
      }
      transcript_.append(buffer, static_cast<std::size_t>(got));
    }
    return testing::AssertionSuccess();
  }

  void answer(const std::string& line) const {
    const ssize_t written = write(input_, line.data(), line.size());
    ASSERT_EQ(written, static_cast<ssize_t>(line.size()));
  }

  // Returns the exit status once the program has ended, -1 if it was killed
  // or had not ended after `timeout_ms`.
  int exit_status(int timeout_ms = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Whether the program is still running and has written nothing more
  // after `ms` milliseconds: it waits for input.
  testing::AssertionResult waits_for(int ms) {
    pollfd ready{output_, POLLIN, 0};
    if (poll(&ready, 1, ms) != 0) {
      return testing::AssertionFailure()
             << "wrote more, or closed its output, after \"" << transcript_ << "\"";
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != 0) {
      return testing::AssertionFailure() << "ended";
    }
    return testing::AssertionSuccess();
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  int input_ = -1;
  int output_ = -1;
  std::string transcript_;
};

TEST(ProgramTest, EveryPromptArrivesBeforeTheProgramWaits) {
  PipedProgram program;
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.await("Enter the dimension of matrix : "));
  program.answer("2\n");
  const std::pair<const char*, const char*> dialogue[] = {
      {"A[1,1] = ", "4\n"}, {"A[1,2] = ", "7\n"}, {"A[2,1] = ", "2\n"}, {"A[2,2] = ", "6\n"}};
  for (const auto& [prompt, reply] : dialogue) {
    ASSERT_TRUE(program.await(prompt));
    program.answer(reply);
  }
  ASSERT_TRUE(program.await("     0.000      1.000 \n###### end of inverse matrix ######"));
  // The program now waits for one more line.
  EXPECT_TRUE(program.waits_for(200));
  program.answer("\n");
  EXPECT_EQ(program.exit_status(), 0);
}

TEST(ProgramTest, NeverWaitsForInputTheDialogueDoesNotNeed) {
  // Driven as a script drives it: each reply is sent only once its prompt
  // has arrived, often with no line feed after it. After the last step the
  // program must end by itself, or wait, as the case says.
  struct Step {
    std::string prompt;
    std::string reply;
  };
  struct Case {
    std::string name;
    std::vector<Step> steps;
    int status;
  };
  const std::string kDimension = "Enter the dimension of matrix : ";
  const std::string kClosing = "###### end of inverse matrix ######";
  const std::vector<Case> cases = {
      // "x" answers no question; the closing reads take "x" and wait for one more.
      {"dimension 3x", {{kDimension, "3x"}, {kClosing, "\n"}}, 3},
      {"dimension x", {{kDimension, "x"}, {kClosing, "\n"}}, 3},
      // ",5" stops every later read at once and answers both closing reads.
      {"decimal comma", {{kDimension, "2\n"}, {"A[1,1] = ", "6,5"}, {kClosing, ""}}, 3},
      {"comma alone after it", {{kDimension, "2\n"}, {"A[1,1] = ", "6,"}, {kClosing, "\n"}}, 3},
      {"a word", {{kDimension, "2\n"}, {"A[1,1] = ", "abc"}, {kClosing, ""}}, 3},
      // The line feed breaks the word and is taken with it.
      {"broken word",
       {{kDimension, "2\n"}, {"A[1,1] = ", "in\n"}, {"A[1,2] = ", "7 2 6\n"}, {kClosing, "\n"}},
       3},
      // The closing reads then wait for two characters of their own.
      {"broken word at the last element",
       {{kDimension, "2\n"}, {"A[1,1] = ", "4 7 2\n"}, {"A[2,2] = ", "i\n"}, {kClosing, "\n\n"}},
       3},
      // Nothing is read after nan until the closing reads.
      {"nan with no line feed", {{kDimension, "1\n"}, {"A[1,1] = ", "nan"}, {kClosing, "\n\n"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PipedProgram program;
    ASSERT_TRUE(program.started());
    for (const Step& step : c.steps) {
      ASSERT_TRUE(program.await(step.prompt));
      if (!step.reply.empty()) {
        program.answer(step.reply);
      }
    }
    EXPECT_EQ(program.exit_status(), c.status);
  }
}

struct Finished {
  int status;        // exit status, or -1 when killed
  double seconds;    // wall time
  long max_rss_kib;  // peak resident memory
};

// Runs the program with the file or directory at `path` as its standard
// input and its output discarded; kills it after `limit`.
Finished run_on_path(const char* path, std::chrono::seconds limit) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(path, O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    dup2(in, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(MATINV_PATH, MATINV_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() - start > limit) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, elapsed.count(), usage.ru_maxrss};
}

// Runs the program with `input` as its standard input (a file).
Finished run_on_file(const std::string& input, std::chrono::seconds limit) {
  char path[] = "/tmp/matinv_input_XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  std::FILE* file = fdopen(fd, "w");
  std::fwrite(input.data(), 1, input.size(), file);
  std::fclose(file);
  const Finished finished = run_on_path(path, limit);
  unlink(path);
  return finished;
}

TEST(ProgramTest, HostileInputEndsPromptlyInBoundedMemory) {
  std::mt19937 generator(13);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string binary = "3\n";
  for (int i = 0; i < 100000; ++i) {
    binary += static_cast<char>(i % 7 == 0 ? 0 : byte(generator));
  }
  struct Case {
    std::string name;
    std::string input;
    int status;
  };
  const std::vector<Case> cases = {
      {"a million digits", "1\n" + std::string(1000000, '7') + "\n\n", 0},
      {"a million-digit fraction", "1\n0." + std::string(1000000, '3') + "\n\n", 0},
      // Refused as too large, then the input ends.
      {"dimension beyond int", "99999999999999999999\n", 3},
      {"negative dimension beyond int", "-99999999999999999999\n", 3},
      {"binary bytes and NULs", binary, 3},
      {"10 MB of white space", std::string(10 << 20, ' ') + "\n1\n5\n\n", 0},
      {"ends mid-number", "2\n1 2\n3 -", 3},
      // "4e+" stores 4, but is not cleanly a number.
      {"ends mid-exponent", "2\n1 2\n3 4e+", 3},
      {"many dimensions above the limit",
       [] {
         std::string many;
         for (int i = 0; i < 100000; ++i) {
           many += "21 ";
         }
         return many;
       }(),
       3},
  };
  const Finished baseline = run_on_file("0\n", std::chrono::seconds(30));
  ASSERT_EQ(baseline.status, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished finished = run_on_file(c.input, std::chrono::seconds(30));
    EXPECT_EQ(finished.status, c.status);
    EXPECT_LT(finished.seconds, 10.0);
    // No input may make memory grow with its size.
    constexpr long kMarginKib = 8192;
    EXPECT_LT(finished.max_rss_kib, baseline.max_rss_kib + kMarginKib);
  }
  // Standard input is a directory, which cannot be read.
  EXPECT_EQ(run_on_path("/", std::chrono::seconds(30)).status, 3);
}

}  // namespace
