// Tests of standard input on files, pipes and signals.
#include "input_source.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "test_files.h"

#if !defined(_WIN32) && __has_include(<fcntl.h>) && __has_include(<poll.h>) && \
    __has_include(<pthread.h>) && __has_include(<signal.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#define MATINV_TEST_POSIX 1
#endif

namespace {

using namespace std::chrono_literals;

// Reads `size` bytes at most, waiting, and returns them as text.
std::string read_waiting(InputSource& source, std::size_t size) {
  unsigned char bytes[64];
  const SourceRead got = source.read(bytes, std::min(size, sizeof bytes), true);
  EXPECT_EQ(got.status, SourceStatus::kBytes) << "error " << got.error;
  return std::string(bytes, bytes + (got.status == SourceStatus::kBytes ? got.count : 0));
}

TEST(InputSourceTest, GivesBackToARegularFileExactly) {
  const ScratchFile scratch;
  ASSERT_TRUE(scratch);
  std::FILE* file = scratch.get();
  std::fputs("hello world", file);
  std::rewind(file);
  {
    InputSource source(file, stdout);
    EXPECT_EQ(read_waiting(source, 5), "hello");
    source.give_back(3);
    EXPECT_EQ(read_waiting(source, 64), "llo world");
    source.give_back(0);
  }
  // Whoever reads the file next starts where the source gave back to.
  std::rewind(file);
  {
    InputSource source(file, stdout);
    EXPECT_EQ(read_waiting(source, 64), "hello world");
    source.give_back(5);
  }
  char rest[16] = {};
  EXPECT_EQ(std::fread(rest, 1, sizeof rest - 1, file), 5U);
  EXPECT_STREQ(rest, "world");
}

#if defined(MATINV_TEST_POSIX)

// A pipe whose read end is a FILE, as standard input would be.
class Pipe {
 public:
  explicit Pipe(bool non_blocking = false) {
    int ends[2];
    if (pipe(ends) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    write_end_ = ends[1];
    if (non_blocking) {
      (void)fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    }
    read_end_ = fdopen(ends[0], "r");
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    close_write_end();
    if (read_end_ != nullptr) {
      std::fclose(read_end_);
    }
  }

  std::FILE* read_end() const { return read_end_; }
  void write(const std::string& text) const {
    EXPECT_EQ(::write(write_end_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void close_write_end() {
    if (write_end_ >= 0) {
      close(write_end_);
      write_end_ = -1;
    }
  }

 private:
  std::FILE* read_end_ = nullptr;
  int write_end_ = -1;
};

// An output stream whose writes land in a pipe, to see what was flushed.
class Watched {
 public:
  Watched() {
    int ends[2];
    if (pipe(ends) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    (void)fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    read_end_ = ends[0];
    stream_ = fdopen(ends[1], "w");
    std::fputs("prompt", stream_);  // stays in the stream's buffer until flushed
  }
  Watched(const Watched&) = delete;
  Watched& operator=(const Watched&) = delete;
  ~Watched() {
    std::fclose(stream_);
    close(read_end_);
  }

  std::FILE* stream() const { return stream_; }
  // Returns what has been flushed so far.
  std::string flushed() const {
    char text[64];
    const ssize_t got = ::read(read_end_, text, sizeof text);
    return got > 0 ? std::string(text, static_cast<std::size_t>(got)) : "";
  }

 private:
  std::FILE* stream_ = nullptr;
  int read_end_ = -1;
};

void ignore_signal(int /*signal*/) {}

TEST(InputSourceTest, TellsWhatHasArrivedAndFlushesOnlyBeforeAWait) {
  Pipe pipe;
  Watched out;
  InputSource source(pipe.read_end(), out.stream());
  unsigned char bytes[8];
  EXPECT_EQ(source.read(bytes, sizeof bytes, false).status, SourceStatus::kNothingYet);
  pipe.write("12");
  EXPECT_EQ(read_waiting(source, 8), "12");
  EXPECT_EQ(out.flushed(), "") << "flushed before a read that did not wait";
  std::thread writer([&pipe] {
    std::this_thread::sleep_for(50ms);
    pipe.write("34");
  });
  EXPECT_EQ(read_waiting(source, 8), "34");
  writer.join();
  EXPECT_EQ(out.flushed(), "prompt");
  pipe.close_write_end();
  EXPECT_EQ(source.read(bytes, sizeof bytes, false).status, SourceStatus::kEnd);
}

TEST(InputSourceTest, CountsADescriptorInErrorAsOneThatMayWait) {
  // poll() flags a closed descriptor as invalid: nothing is taken to have
  // arrived, and a waiting read flushes first and then reports the error.
  Pipe pipe;
  Watched out;
  InputSource source(pipe.read_end(), out.stream());
  close(fileno(pipe.read_end()));
  unsigned char bytes[8];
  EXPECT_EQ(source.read(bytes, sizeof bytes, false).status, SourceStatus::kNothingYet);
  EXPECT_EQ(out.flushed(), "");
  const SourceRead got = source.read(bytes, sizeof bytes, true);
  EXPECT_EQ(got.status, SourceStatus::kError);
  EXPECT_EQ(got.error, EBADF);
  EXPECT_EQ(out.flushed(), "prompt");
  (void)dup2(STDIN_FILENO, fileno(pipe.read_end()));  // for the FILE to close
}

TEST(InputSourceTest, WaitsThroughASignalThatDoesNotRestartReads) {
  // A handler installed without SA_RESTART makes a blocked read or poll
  // fail with EINTR; the source waits on, on a blocking pipe and on a
  // non-blocking one alike.
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = ignore_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  for (const bool non_blocking : {false, true}) {
    SCOPED_TRACE(non_blocking ? "non-blocking" : "blocking");
    Pipe pipe(non_blocking);
    InputSource source(pipe.read_end(), stdout);
    const pthread_t reader = pthread_self();
    std::thread writer([&pipe, reader] {
      std::this_thread::sleep_for(100ms);
      pthread_kill(reader, SIGUSR1);
      std::this_thread::sleep_for(100ms);
      pipe.write("7\n");
    });
    EXPECT_EQ(read_waiting(source, 8), "7\n");
    writer.join();
  }
  sigaction(SIGUSR1, &previous, nullptr);
}

TEST(InputSourceTest, WaitsOnANonBlockingPipeWithoutSpinning) {
  Pipe pipe(true);
  InputSource source(pipe.read_end(), stdout);
  std::thread writer([&pipe] {
    std::this_thread::sleep_for(300ms);
    pipe.write("5\n");
  });
  const std::clock_t cpu_before = std::clock();
#ifdef RUSAGE_THREAD
  rusage before{};
  getrusage(RUSAGE_THREAD, &before);
#endif
  EXPECT_EQ(read_waiting(source, 8), "5\n");
  const double cpu_seconds = static_cast<double>(std::clock() - cpu_before) / CLOCKS_PER_SEC;
  writer.join();
  // A loop of reads that find nothing burns the whole 0.3 s, on a machine
  // with a core to spare.
  EXPECT_LT(cpu_seconds, 0.1);
#ifdef RUSAGE_THREAD
  // On a loaded one it may get little of it, but it never sleeps: a wait
  // gives up the processor of its own accord, and a spin does not.
  rusage after{};
  getrusage(RUSAGE_THREAD, &after);
  EXPECT_GE(after.ru_nvcsw - before.ru_nvcsw, 1) << "the reader never slept";
#endif
}

TEST(InputSourceTest, LeavesWhatIsGivenBackToAPipeRead) {
  Pipe pipe;
  InputSource source(pipe.read_end(), stdout);
  pipe.write("abc");
  EXPECT_EQ(read_waiting(source, 8), "abc");
  source.give_back(2);
  pipe.write("d");
  EXPECT_EQ(read_waiting(source, 8), "d");
}

#endif  // MATINV_TEST_POSIX

}  // namespace
