// Runs the built program as a separate process: through pipes, as another
// program would drive it, and on hostile input.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// How the program's standard input and output are wired to the test.
enum class Wiring {
  kPipes,            // a pipe each way
  kNonBlockingPipe,  // likewise, with the input pipe left non-blocking (O_NONBLOCK)
  kTerminal,         // a pseudo-terminal, its controlling terminal, for both
  kRawTerminal,      // likewise, in raw mode: no echo, and Enter sends CR alone
};

// How long one conversation with the program may take before it fails:
// a program that hangs, or writes without end, fails its test with what
// it wrote so far.
constexpr auto kConversationDeadline = std::chrono::seconds(10);

class PipedProgram {
 public:
  explicit PipedProgram(Wiring wiring = Wiring::kPipes) {
    if (wiring == Wiring::kTerminal || wiring == Wiring::kRawTerminal) {
      pid_ = forkpty(&input_, nullptr, nullptr, nullptr);
      if (pid_ == 0) {
        termios mode{};
        if (wiring == Wiring::kRawTerminal && tcgetattr(STDIN_FILENO, &mode) == 0) {
          cfmakeraw(&mode);
          tcsetattr(STDIN_FILENO, TCSANOW, &mode);
        }
        execl(MATINV_PATH, MATINV_PATH, static_cast<char*>(nullptr));
        _exit(127);
      }
      output_ = dup(input_);
      return;
    }
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) {
      return;
    }
    if (wiring == Wiring::kNonBlockingPipe) {
      fcntl(to_child[0], F_SETFL, fcntl(to_child[0], F_GETFL) | O_NONBLOCK);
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
  // What the program has written so far, as far as await() has read it.
  const std::string& transcript() const { return transcript_; }

  // Reads until the output so far ends with `text`; false after `timeout_ms`
  // without new output, or once the conversation's deadline has passed.
  testing::AssertionResult await(const std::string& text, int timeout_ms = 5000) {
    while (!transcript_.ends_with(text)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline_ - std::chrono::steady_clock::now());
      const int wait_ms = static_cast<int>(std::min<long long>(timeout_ms, left.count()));
      pollfd ready{output_, POLLIN, 0};
      if (wait_ms <= 0 || poll(&ready, 1, wait_ms) <= 0) {
        return testing::AssertionFailure()
               << "no \"" << text << "\" after " << wait_ms << " ms; got \"" << transcript_ << "\"";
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
  std::chrono::steady_clock::time_point deadline_ =
      std::chrono::steady_clock::now() + kConversationDeadline;
  int input_ = -1;
  int output_ = -1;
  std::string transcript_;
};

const std::string kDimensionPrompt = "Enter the dimension of matrix : ";
const std::string kClosingLine = "###### end of inverse matrix ######";

TEST(ProgramTest, EveryPromptArrivesBeforeTheProgramWaits) {
  PipedProgram program;
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.await(kDimensionPrompt));
  program.answer("2\n");
  const std::pair<const char*, const char*> dialogue[] = {
      {"A[1,1] = ", "4\n"}, {"A[1,2] = ", "7\n"}, {"A[2,1] = ", "2\n"}, {"A[2,2] = ", "6\n"}};
  for (const auto& [prompt, reply] : dialogue) {
    ASSERT_TRUE(program.await(prompt));
    program.answer(reply);
  }
  ASSERT_TRUE(program.await("     0.000      1.000 \n" + kClosingLine));
  // The program now waits for one more line.
  EXPECT_TRUE(program.waits_for(200));
  program.answer("\n");
  EXPECT_EQ(program.exit_status(), 0);
}

// Sends each reply once its prompt has arrived and the program waits for it.
void converse(PipedProgram& program,
              const std::vector<std::pair<std::string, std::string>>& prompts_and_replies) {
  for (const auto& [prompt, reply] : prompts_and_replies) {
    ASSERT_TRUE(program.await(prompt));
    EXPECT_TRUE(program.waits_for(200)) << "at \"" << prompt << "\"";
    program.answer(reply);
  }
}

TEST(ProgramTest, ShowsEachPromptAtATerminalBeforeWaiting) {
  // The line feed after "in" breaks the word and is taken with it, so no
  // further line is dropped: the prompt asked again stands before the
  // program waits. (The terminal echoes what is typed, and writes a CR
  // before each line feed.)
  PipedProgram program(Wiring::kTerminal);
  ASSERT_TRUE(program.started());
  converse(program, {{kDimensionPrompt, "2\n"},
                     {"A[1,1] = ", "in\n"},
                     {"type it again\r\nA[1,1] = ", "4 7 2 6\n"},
                     {kClosingLine, "\n"}});
  EXPECT_EQ(program.exit_status(), 0);
}

TEST(ProgramTest, EndsAtATerminalOnCtrlDAtTheDimension) {
  PipedProgram program(Wiring::kTerminal);
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.await(kDimensionPrompt));
  program.answer("\x04");
  // Ctrl-D echoes no line end: the closing line is ended, so that the
  // shell's prompt starts a line of its own.
  ASSERT_TRUE(program.await(kClosingLine + "\r\n"));
  EXPECT_EQ(program.exit_status(), 3);
}

TEST(ProgramTest, WaitsOnANonBlockingPipeAsOnAnyOther) {
  // The parent left the pipe non-blocking: nothing in it is no error, at
  // the dimension or at the closing reads.
  PipedProgram program(Wiring::kNonBlockingPipe);
  ASSERT_TRUE(program.started());
  converse(program, {{kDimensionPrompt, "2\n4 7\n2 6\n"}, {kClosingLine, "\n"}});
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
  const std::vector<Case> cases = {
      // "x" answers no question; the closing reads take "x" and wait for one more.
      {"dimension 3x", {{kDimensionPrompt, "3x"}, {kClosingLine, "\n"}}, 3},
      {"dimension x", {{kDimensionPrompt, "x"}, {kClosingLine, "\n"}}, 3},
      // ",5" stops every later read at once and answers both closing reads.
      {"decimal comma", {{kDimensionPrompt, "2\n"}, {"A[1,1] = ", "6,5"}, {kClosingLine, ""}}, 3},
      {"comma alone after it",
       {{kDimensionPrompt, "2\n"}, {"A[1,1] = ", "6,"}, {kClosingLine, "\n"}},
       3},
      {"a word", {{kDimensionPrompt, "2\n"}, {"A[1,1] = ", "abc"}, {kClosingLine, ""}}, 3},
      // The line feed breaks the word and is taken with it.
      {"broken word",
       {{kDimensionPrompt, "2\n"},
        {"A[1,1] = ", "in\n"},
        {"A[1,2] = ", "7 2 6\n"},
        {kClosingLine, "\n"}},
       3},
      // The closing reads then wait for two characters of their own.
      {"broken word at the last element",
       {{kDimensionPrompt, "2\n"},
        {"A[1,1] = ", "4 7 2\n"},
        {"A[2,2] = ", "i\n"},
        {kClosingLine, "\n\n"}},
       3},
      // After nan, as after digits, the next character tells whether the
      // number goes on; the line feed sent later ends it.
      {"nan, then its line feed",
       {{kDimensionPrompt, "1\n"}, {"A[1,1] = ", "nan"}, {"", "\n"}, {kClosingLine, "\n"}},
       0},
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

struct Transcript {
  std::string out;
  std::string err;
  int status;

  bool operator==(const Transcript&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Transcript& t) {
  return os << "status " << t.status << ", stderr \"" << t.err << "\"";
}

// The transcript with the first quoted reply of its diagnostics left out:
// a quote holds what had arrived when it was written, and no more.
Transcript without_quote(Transcript transcript) {
  const std::size_t open = transcript.err.find('"');
  const std::size_t close = transcript.err.find("\" is not a", open);
  if (open != std::string::npos && close != std::string::npos) {
    transcript.err.erase(open + 1, close - open - 1);
  }
  return transcript;
}

// Runs the program on the descriptor `input` as its standard input, which
// it closes, with `arguments`, and returns what it wrote: its standard
// error on a pipe of its own, or with `merged` on the same pipe as
// standard output.
// `address_space` limits the memory it may map, in bytes.
Transcript run_on_descriptor(int input, bool merged = false,
                             const std::vector<const char*>& arguments = {},
                             rlim_t address_space = RLIM_INFINITY) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) {
    return {"", "no pipes", -1};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(merged ? out[1] : err[1], STDERR_FILENO);
    const rlimit limit{address_space, address_space};
    setrlimit(RLIMIT_AS, &limit);
    std::vector<char*> argv{const_cast<char*>(MATINV_PATH)};
    for (const char* argument : arguments) {
      argv.push_back(const_cast<char*>(argument));
    }
    argv.push_back(nullptr);
    execv(MATINV_PATH, argv.data());
    _exit(127);
  }
  close(input);
  close(out[1]);
  close(err[1]);
  Transcript transcript{"", "", -1};
  pollfd streams[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[] = {&transcript.out, &transcript.err};
  const auto deadline = std::chrono::steady_clock::now() + kConversationDeadline;
  for (int open_streams = 2; open_streams > 0 && std::chrono::steady_clock::now() < deadline &&
                             poll(streams, 2, 1000) >= 0;) {
    for (int i = 0; i < 2; ++i) {
      if (streams[i].revents == 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
      if (got <= 0) {
        streams[i].fd = -1;
        --open_streams;
      } else {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  close(out[0]);
  close(err[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  transcript.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return transcript;
}

// A regular file holding `bytes`, open for reading from its start.
int file_with(const std::string& bytes) {
  char path[] = "/tmp/matinv_input_XXXXXX";
  const int fd = mkstemp(path);
  unlink(path);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// A pipe that a child writes `bytes` to and then closes: at once, or with
// a pause of 100 ms after the first `pause_at`. A child writes, as more than
// the pipe holds must wait for the reader.
int pipe_with(const std::string& bytes, std::size_t pause_at = std::string::npos) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  if (fork() == 0) {
    close(ends[0]);
    const std::size_t first = std::min(pause_at, bytes.size());
    const bool sent = write(ends[1], bytes.data(), first) == static_cast<ssize_t>(first);
    if (first < bytes.size()) {
      usleep(100000);
    }
    const std::size_t rest = bytes.size() - first;
    _exit(sent && write(ends[1], bytes.data() + first, rest) == static_cast<ssize_t>(rest) ? 0 : 1);
  }
  close(ends[1]);
  return ends[0];
}

// A socket whose every read returns one packet: the first `whole` bytes in
// packets of up to 4096, then one byte a packet. A child writes them, as
// more than the socket holds may wait for the reader.
int packets_with(const std::string& bytes, std::size_t whole) {
  int ends[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  if (fork() == 0) {
    close(ends[0]);
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t size = at < whole ? std::min<std::size_t>(4096, whole - at) : 1;
      if (send(ends[1], bytes.data() + at, size, 0) != static_cast<ssize_t>(size)) {
        _exit(1);
      }
      at += size;
    }
    _exit(0);
  }
  close(ends[1]);
  return ends[0];
}

TEST(ProgramTest, TheSameBytesMeanTheSameHoweverTheyArrive) {
  // Each case's word stands across the reader's first block, or across the
  // 64 KiB a pipe holds: a pipe written at once fills the block and cuts
  // the word there; the socket hands the word over a byte a read; a slow
  // writer stops within the word for a while. All must give what a file
  // gives, save that a quote holds only what had arrived.
  struct Case {
    std::string word;
    std::size_t cut;  // where the block or the pause falls within the word
  };
  const std::vector<Case> cases = {{"infinity", 3}, {"nanx", 3}, {"abc", 1}, {"6,5", 2}};
  // The reader asks for blocks of 16 KiB; a pipe holds 64 KiB.
  for (const std::size_t boundary : {std::size_t{16384}, std::size_t{65536}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.word + " across byte " + std::to_string(boundary));
      const std::size_t word_at = boundary - c.cut;
      const std::string bytes = "2\n" + std::string(word_at - 2, ' ') + c.word + " 7\n2 6\n\n";
      const Transcript from_file = without_quote(run_on_descriptor(file_with(bytes)));
      ASSERT_NE(from_file.status, -1);
      EXPECT_EQ(without_quote(run_on_descriptor(pipe_with(bytes))), from_file) << "in one write";
      EXPECT_EQ(without_quote(run_on_descriptor(packets_with(bytes, word_at))), from_file)
          << "byte by byte";
      EXPECT_EQ(without_quote(run_on_descriptor(pipe_with(bytes, boundary))), from_file)
          << "slowly";
    }
  }
}

TEST(ProgramTest, QuotesAReplyAcrossTheReadersBufferWhole) {
  // From a regular file every byte has arrived: the quote holds the whole
  // word, though it lies across the end of the reader's first block.
  const std::string bytes = "1\n" + std::string(16379, ' ') + "abcdef\n";
  const Transcript run = run_on_descriptor(file_with(bytes));
  EXPECT_NE(run.err.find("A[1,1]: \"abcdef\" is not a number"), std::string::npos) << run.err;
  EXPECT_EQ(run.status, 3);
}

TEST(ProgramTest, ReadsTheFileNamedAsFromStandardInput) {
  // Clean, with a slip, and cut short: each the same bytes, lines and
  // status as the same file on standard input.
  for (const std::string bytes : {"2\n4 7\n2 6\n", "2\n4 x\n2 6\n", "3\n1 2\n"}) {
    SCOPED_TRACE(bytes);
    char path[] = "/tmp/matinv_named_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    const Transcript named = run_on_descriptor(open("/dev/null", O_RDONLY), false, {path});
    const Transcript redirected = run_on_descriptor(file_with(bytes));
    EXPECT_EQ(named.out, redirected.out);
    EXPECT_EQ(named, redirected);
    // "-" is standard input.
    EXPECT_EQ(run_on_descriptor(file_with(bytes), false, {"--exact", "-"}),
              run_on_descriptor(file_with(bytes), false, {"--exact"}));
    unlink(path);
  }
  // A file that cannot be opened, or a directory, is said alone, before
  // any prompt.
  const Transcript missing =
      run_on_descriptor(file_with("1\n5\n"), false, {"/nonexistent/matrix.txt"});
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "matinv: /nonexistent/matrix.txt: No such file or directory\n");
  EXPECT_EQ(missing.status, 3);
  const Transcript directory = run_on_descriptor(file_with("1\n5\n"), false, {"/"});
  EXPECT_EQ(directory.out, "");
  EXPECT_EQ(directory.err, "matinv: /: " + std::string(std::strerror(EISDIR)) + "\n");
  EXPECT_EQ(directory.status, 3);
}

// A file's bytes echo nothing: where standard output is a terminal, the
// closing line is ended, so that the shell's prompt starts a line of its
// own; to a pipe, the bytes are the specified ones.
TEST(ProgramTest, EndsTheClosingLineWhereOutputIsATerminal) {
  const std::string matrix = "2\n4 7\n2 6\n";
  const int in = file_with(matrix);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    dup2(in, STDIN_FILENO);
    execl(MATINV_PATH, MATINV_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in);
  ASSERT_GT(pid, 0);
  std::string shown;
  const auto deadline = std::chrono::steady_clock::now() + kConversationDeadline;
  pollfd ready{terminal, POLLIN, 0};
  while (std::chrono::steady_clock::now() < deadline && poll(&ready, 1, 1000) > 0) {
    char buffer[4096];
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) {
      break;  // EIO once the program has ended
    }
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(shown.ends_with(kClosingLine + "\r\n")) << shown;
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_TRUE(
      run_on_descriptor(file_with(matrix)).out.ends_with("0.000      1.000 \n" + kClosingLine));
}

// What was typed for the matrix goes nowhere else: lines pasted past it at
// a terminal are dropped as the program ends, and said so, not read by the
// shell after it as a command.
TEST(ProgramTest, DropsWhatWasTypedPastTheMatrix) {
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c",
          "'" MATINV_PATH "'; echo DONE; read -r rest; echo \"rest=[$rest]\"",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  std::string shown;
  const auto deadline = std::chrono::steady_clock::now() + kConversationDeadline;
  const auto await = [&](const std::string& text) {
    pollfd ready{terminal, POLLIN, 0};
    while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           poll(&ready, 1, 1000) >= 0) {
      char buffer[4096];
      const ssize_t got = read(terminal, buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      shown.append(buffer, static_cast<std::size_t>(got));
    }
    return shown.find(text) != std::string::npos;
  };
  const auto type = [&](const std::string& text) {
    EXPECT_EQ(write(terminal, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  EXPECT_TRUE(await(kDimensionPrompt)) << shown;
  type("2\n");
  EXPECT_TRUE(await("A[1,1] = ")) << shown;
  type("1 2 3\n4 5 6\n7 8 10\n");  // a 3 x 3 pasted, one write
  EXPECT_TRUE(await("DONE")) << shown;
  type("x\n");
  EXPECT_TRUE(await("rest=[x]")) << shown;
  EXPECT_NE(shown.find("matinv: the lines typed after the matrix were dropped, so that the shell "
                       "does not take them as commands\r\n"),
            std::string::npos)
      << shown;
  close(terminal);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Wherever memory runs out in exact arithmetic, however little there is,
// the run keeps what it printed, says so in one line and ends with status
// 5: no abort, no output lost in a buffer.
TEST(ProgramTest, EndsWithALineWhereMemoryRunsOut) {
#if defined(MATINV_SANITIZED)
  GTEST_SKIP() << "the sanitizers map more memory than any limit tried here leaves";
#endif
  std::mt19937_64 generator(5);
  std::string matrix = "20\n";
  // Elements of 57 digits or so, whose exact inverse takes megabytes.
  for (int k = 0; k < 400; ++k) {
    matrix += std::to_string(generator() % 1'000'000'000'000'000'000U + 1) +
              std::to_string(generator() % 1'000'000'000'000'000'000U) + "." +
              std::to_string(generator() % 1'000'000'000'000'000'000U) +
              (k % 20 == 19 ? "\n" : " ");
  }
  const Transcript whole = run_on_descriptor(file_with(matrix), false, {"--exact"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  // From the least memory in which a 1 x 1 runs in exact arithmetic (GMP's
  // library loaded), up by 256 KiB, until the whole run fits.
  constexpr rlim_t kStep = 256 << 10;
  rlim_t limit = kStep;
  for (; limit < (64U << 20); limit += kStep) {
    const Transcript small = run_on_descriptor(file_with("1\n5\n"), false, {"--exact"}, limit);
    if (small.status == 0 && small.err.empty()) {
      break;
    }
  }
  int ran_out = 0;
  for (; limit < (256U << 20); limit += kStep) {
    SCOPED_TRACE(std::to_string(limit >> 10) + " KiB");
    const Transcript run = run_on_descriptor(file_with(matrix), false, {"--exact"}, limit);
    if (run.status == 0) {
      EXPECT_EQ(run.out, whole.out);
      break;
    }
    ASSERT_EQ(run.status, 5) << run.err;
    EXPECT_EQ(run.err,
              "matinv: memory ran out in exact arithmetic; the run ends here, with what is "
              "printed above\n");
    EXPECT_EQ(whole.out.compare(0, run.out.size(), run.out), 0) << run.out;
    ++ran_out;
  }
  EXPECT_GT(ran_out, 0);
}

TEST(ProgramTest, DiagnosticFollowsTheOutputBeforeIt) {
  // On one pipe, the line about A[1,1] comes after the echo of A, and the
  // line about the singular matrix before the closing line.
  const Transcript run = run_on_descriptor(pipe_with("2\n6,5 1\n2 3\n"), true);
  const std::size_t echo = run.out.find("Entered matrix A is :\n     6.000      0.000 \n");
  const std::size_t diagnostic = run.out.find("matinv: A[1,1]: ");
  const std::size_t singular =
      run.out.find("matinv: A as read after the problem above has no inverse");
  ASSERT_NE(echo, std::string::npos) << run.out;
  EXPECT_GT(diagnostic, echo);
  EXPECT_GT(singular, diagnostic);
  EXPECT_LT(singular, run.out.find(kClosingLine));
}

TEST(ProgramTest, AsksAgainAtATerminalAfterASlip) {
  // At a terminal a reply that stores nothing is asked for again, with one
  // line that says why; the rest of its line is dropped. Replies that
  // stored a value, and the end of the input, keep their meaning. Each
  // step: what the screen ends with (a prompt, or the prompt whose reply
  // was typed on the line before, a diagnostic and the prompt again), and
  // the line typed then.
  struct Case {
    const char* comment;
    std::vector<std::pair<std::string, std::string>> steps;
    int status;
    std::string shown = {};  // a line shown among the results
  };
  const std::string again = " is not a number; type it again\r\n";
  // 400 elements on one line, the last followed by its Enter alone.
  std::string four_hundred_ones = "1";
  for (int k = 1; k < 400; ++k) {
    four_hundred_ones += " 1";
  }
  four_hundred_ones += "\n";
  const std::vector<Case> cases = {
      {"abc at an element",
       {{kDimensionPrompt, "2\n"},
        {"A[1,1] = ", "4 abc 9\n"},
        {"A[1,2] = \r\nmatinv: A[1,2]: \"abc\"" + again + "A[1,2] = ", "7\n"},
        {"A[2,1] = ", "2 6\n"},
        {kClosingLine, "\n"}},
       0},
      // A number glued to text is refused whole: nothing is taken from it,
      // and no later reply shifts.
      {"6in, refused whole",
       {{kDimensionPrompt, "2\n"},
        {"A[1,1] = ", "6in\n"},
        {"matinv: A[1,1]: \"6in\"" + again + "A[1,1] = ", "4 7 2 6\n"},
        {kClosingLine, "\n"}},
       0,
       "Entered matrix A is :\r\n     4.000      7.000 \r\n     2.000      6.000 \r\n"},
      {"4,5 with the hint, then 4.5",
       {{kDimensionPrompt, "2\n"},
        {"A[1,1] = ", "4,5\n"},
        {"matinv: A[1,1]: \"4,5\" is not a number (numbers are separated by spaces or line "
         "feeds, and the decimal separator is a point, as in 4.5); type it again\r\nA[1,1] = ",
         "4.5\n"},
        {"A[1,2] = ", "7\n"},
        {"A[2,1] = ", "2 6\n"},
        {kClosingLine, "\n"}},
       0,
       "Entered matrix A is :\r\n     4.500      7.000 \r\n     2.000      6.000 \r\n"},
      // Pasted: both lines echo before the second prompt, whose message
      // then starts a line of its own.
      {"4, and 2, pasted in one write",
       {{kDimensionPrompt, "2\n"},
        {"A[1,1] = ", "4,\n2,\n"},
        {"type it again\r\nA[1,1] = \r\nmatinv: A[1,1]: \"2,\" is not a number (numbers are "
         "separated by spaces or line feeds, and the decimal separator is a point, as in 4.5); "
         "type it again\r\nA[1,1] = ",
         "4 7 2 6\n"},
        {kClosingLine, "\n"}},
       0,
       "Entered matrix A is :\r\n     4.000      7.000 \r\n     2.000      6.000 \r\n"},
      {"6,5 at the last element",
       {{kDimensionPrompt, "1\n"},
        {"A[1,1] = ", "6,5\n"},
        {"matinv: A[1,1]: \"6,5\" is not a number (numbers are separated by spaces or line "
         "feeds, and the decimal separator is a point, as in 4.5); type it again\r\nA[1,1] = ",
         "6.5\n"},
        {kClosingLine, "\n"}},
       0,
       "Entered matrix A is :\r\n     6.500 \r\n"},
      {"1e at an element",
       {{kDimensionPrompt, "1\n"},
        {"A[1,1] = ", "1e\n"},
        {"matinv: A[1,1]: \"1e\"" + again + "A[1,1] = ", "2\n"},
        {kClosingLine, "\n"}},
       0},
      {"a lone minus at the dimension",
       {{kDimensionPrompt, "-\n"},
        {"matinv: the dimension: \"-\"" + again + kDimensionPrompt, "1\n"},
        {"A[1,1] = ", "5\n"},
        {kClosingLine, "\n"}},
       0},
      {"a lone point at an element",
       {{kDimensionPrompt, "1\n"},
        {"A[1,1] = ", ".\n"},
        {"matinv: A[1,1]: \".\"" + again + "A[1,1] = ", "5\n"},
        {kClosingLine, "\n"}},
       0},
      {"2.5 at the dimension, then 1e1",
       {{kDimensionPrompt, "2.5\n"},
        {"matinv: the dimension: \"2.5\" is not a whole number; type it again\r\n" +
             kDimensionPrompt,
         "1e1\n"},
        {"matinv: the dimension: \"1e1\" is not a whole number; type it again\r\n" +
             kDimensionPrompt,
         "1\n"},
        {"A[1,1] = ", "5\n"},
        {kClosingLine, "\n"}},
       0},
      // Ctrl-D in mid-line hands over "abc" without a line end: the line
      // is told at once, and the next line is the next reply.
      {"abc, then Ctrl-D in mid-line",
       {{kDimensionPrompt, "1\n"},
        {"A[1,1] = ", "abc\x04"},
        {"A[1,1] = abc\r\nmatinv: A[1,1]: \"abc\"" + again + "A[1,1] = ", "7\n"},
        {kClosingLine, "\n"}},
       0,
       "Entered matrix A is :\r\n     7.000 \r\n"},
      // What was typed after the slip on its line is dropped, not taken.
      {"in 5",
       {{kDimensionPrompt, "1\n"},
        {"A[1,1] = ", "in 5\n"},
        {"matinv: A[1,1]: \"in\"" + again + "A[1,1] = ", "3\n"},
        {kClosingLine, "\n"}},
       0,
       "Entered matrix A is :\r\n     3.000 \r\n"},
      {"-2, then 0, at the dimension",
       {{kDimensionPrompt, "-2\n"},
        {"matinv: dimension -2 is too small; the smallest is 1; type it again\r\n" +
             kDimensionPrompt,
         "0\n"},
        {"matinv: dimension 0 is too small; the smallest is 1; type it again\r\n" +
             kDimensionPrompt,
         "1\n"},
        {"A[1,1] = ", "5\n"},
        {kClosingLine, "\n"}},
       0},
      // The whole reply, letter and all, is asked again, quoted as typed.
      {"25x at the dimension",
       {{kDimensionPrompt, "25x\n"},
        {"matinv: the dimension: \"25x\" is not a whole number; type it again\r\n" +
             kDimensionPrompt,
         "1\n"},
        {"A[1,1] = ", "5\n"},
        {kClosingLine, "\n"}},
       0},
      // The limits: 21 is too large and named so; 20 is taken.
      {"21, then 20, at the dimension",
       {{kDimensionPrompt, "21\n"},
        {"matinv: dimension 21 is too large; the largest is 20; type it again\r\n" +
             kDimensionPrompt,
         "20\n"},
        {"A[1,1] = ", four_hundred_ones},
        {kClosingLine, "\n"}},
       1},
      // A block pasted in one write: the slip's line is dropped, and the
      // lines after it answer as typed.
      {"a slip and the next line pasted together",
       {{kDimensionPrompt, "1\n"}, {"A[1,1] = ", "na\n2\n"}, {kClosingLine, "\n"}},
       0,
       "Entered matrix A is :\r\n     2.000 \r\n"},
      {"x and 2 pasted, then 3",
       {{kDimensionPrompt, "1\n"}, {"A[1,1] = ", "x\n2\n"}, {kClosingLine, "3\n"}},
       0,
       "Entered matrix A is :\r\n     2.000 \r\n"},
      {"Ctrl-D within the matrix runs on to the end",
       {{kDimensionPrompt, "2\n"}, {"A[1,1] = ", "4\n"}, {"A[1,2] = ", "\x04"}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    PipedProgram program(Wiring::kTerminal);
    ASSERT_TRUE(program.started());
    for (const auto& [screen, line] : c.steps) {
      ASSERT_TRUE(program.await(screen));
      EXPECT_TRUE(program.waits_for(100)) << "at \"" << screen << "\"";
      program.answer(line);
    }
    EXPECT_EQ(program.exit_status(), c.status);
    EXPECT_NE(program.transcript().find(c.shown), std::string::npos) << program.transcript();
  }
  // A number after the last element on its line answers the closing
  // reads: the program ends without waiting, and the line that says so
  // starts a line of its own, not the closing line's.
  PipedProgram left_over(Wiring::kTerminal);
  ASSERT_TRUE(left_over.started());
  converse(left_over, {{kDimensionPrompt, "1\n"}, {"A[1,1] = ", "4 5\n"}});
  EXPECT_TRUE(
      left_over.await(kClosingLine +
                      "\r\nmatinv: a number follows A's last element on its line and was "
                      "not read, nor anything after it; the dimension, 1, may be wrong\r\n"));
  EXPECT_EQ(left_over.exit_status(), 3);
  // In raw mode Enter sends CR alone, which ends the line dropped; nothing
  // is echoed, and line feeds go out as they are.
  PipedProgram raw(Wiring::kRawTerminal);
  ASSERT_TRUE(raw.started());
  converse(raw,
           {{kDimensionPrompt, "1\r"},
            {"A[1,1] = ", "abc\r"},
            {"A[1,1] = matinv: A[1,1]: \"abc\" is not a number; type it again\nA[1,1] = ", "5\r"},
            {kClosingLine, "\r"}});
  EXPECT_EQ(raw.exit_status(), 0);
  // From a pipe the same bytes keep the dialogue's own meaning.
  const Transcript piped = run_on_descriptor(pipe_with("2\n4 abc 9\n7\n2 6\n\n"));
  EXPECT_EQ(piped.status, 3);
  EXPECT_EQ(piped.err,
            "matinv: A[1,2]: \"abc\" is not a number; A[1,2] and the elements after it are 0\n"
            "matinv: A as read after the problem above has no inverse (elimination found no "
            "nonzero pivot); mend the input and run again\n");
}

}  // namespace
