// Drives the built program through pipes, as another program would, and
// answers each prompt only once it has arrived.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <utility>

namespace {

// Owns one child process and this end of its two pipes; a test alternates await() and answer(),
// then calls exit_status() to reap the child.
class PipedProgram {
 public:
  PipedProgram() {
    int to_child[2];
    int from_child[2];
    // Returning here leaves pid_ at -1, which started() reports as false.
    if (pipe(to_child) != 0 || pipe(from_child) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], STDIN_FILENO);
      dup2(from_child[1], STDOUT_FILENO);
      // If the child kept this write end, its own standard input could never reach end of file.
      close(to_child[1]);
      close(from_child[0]);
      execl(MATINV_PATH, MATINV_PATH, static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit skips the exit handlers and stdio flushing inherited
      // from the test process.
      _exit(127);
    }
    close(to_child[0]);
    // With the parent's copy closed, read() in await() can return 0 once the child has ended.
    close(from_child[1]);
    input_ = to_child[1];
    output_ = from_child[0];
  }
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;
  ~PipedProgram() {
    // A test that stops at a failed assertion leaves no child behind, and a pid already reaped,
    // which the system may reuse, gets no signal.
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
    // The match is against all output so far, so a prompt split over several reads is still found,
    // but output following it prevents a match.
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

  // Blocks until the child ends; gives -1 if a signal ended it.
  int exit_status() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  int input_ = -1;
  int output_ = -1;
  std::string transcript_;
};

TEST(PipeTest, EveryPromptArrivesBeforeTheProgramWaits) {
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
  // The last row of the product check: the determinant is 4*6 - 7*2 = 10, so an inverse exists and
  // the product is the identity.
  ASSERT_TRUE(program.await("     0.000      1.000 \n###### end of inverse matrix ######"));
  // The program now waits for one more line.
  program.answer("\n");
  EXPECT_EQ(program.exit_status(), 0);
}

}  // namespace
