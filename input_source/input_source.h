// Standard input as the operating system delivers it.
#ifndef MATINV_INPUT_SOURCE_INPUT_SOURCE_H
#define MATINV_INPUT_SOURCE_INPUT_SOURCE_H

#include <cstdio>

#include "byte_source.h"

// Standard input as the operating system delivers it: the descriptor under
// a FILE, the kind of input behind it, reads that wait and reads that do
// not, and the seek back. Nothing above this unit asks how bytes arrive.
//
// Available now, so read without waiting:
//   - a regular file: every byte up to its end, and the end itself;
//   - POSIX, any other input (a pipe, a terminal, a socket): what poll()
//     with a zero timeout calls readable; a terminal in canonical mode makes
//     whole lines readable, and Ctrl-D at the start of one the end;
//   - Windows, a pipe: the bytes PeekNamedPipe counts, or the end once the
//     writer has closed it;
//   - a Windows console: nothing.
// Where the system cannot say (poll or PeekNamedPipe fails, poll flags the
// descriptor as in error, the kind of input is unknown), a read may wait.
// Just before a read that may wait, `flush_before_waiting` is flushed, so
// that a prompt stands before the program waits for its answer. A
// descriptor left non-blocking is waited on with poll(): EAGAIN is never an
// error. A read or a poll interrupted by a signal is retried. A stream with
// no descriptor cannot be read: its reads fail with EBADF.
//
// On Windows a regular file or a pipe is read in binary mode, so that CR and
// 0x1A are bytes like any other and a byte count is exact; a console keeps
// its text mode (Ctrl-Z and Enter end the input). The descriptor's mode is
// restored when the source is destroyed.
//
// give_back(count) moves a regular file's offset back by exactly `count`
// bytes; on any other input the bytes stay read.
//
// The FILE is read through its descriptor, past its own buffer: nothing may
// have been read through the FILE before.
class InputSource final : public ByteSource {
 public:
  InputSource(std::FILE* in, std::FILE* flush_before_waiting);
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;
  ~InputSource();

  SourceRead read(unsigned char* into, std::size_t size, bool wait) override;
  void give_back(std::size_t count) override;
  // A terminal on POSIX (isatty), a console on Windows (GetConsoleMode).
  bool typed_at_a_terminal() const override { return terminal_; }
  // At a terminal, drops what was typed and not read, which the shell
  // would otherwise take as a command once the program ends; returns
  // whether whole lines of it had been typed. Elsewhere does nothing.
  bool drop_typed_ahead();
  bool whole_input_at_hand() const override { return kind_ == Kind::kRegularFile; }

 private:
  enum class Kind {
    kRegularFile,  // never waits
    kWindowsPipe,  // PeekNamedPipe tells what is available
    kPollable,     // poll() tells what is available
    kOther,        // a Windows console, or an input of unknown kind
  };

  std::size_t available_now();
  SourceRead read_descriptor(unsigned char* into, std::size_t size) const;

  std::FILE* flush_before_waiting_;
  int fd_;  // of `in_`, or -1 when it has none
  Kind kind_;
  int saved_mode_ = -1;  // Windows: the text mode to restore, or -1
  bool terminal_ = false;
};

// Whether `in` is a directory, which POSIX's fopen opens and no read takes
// bytes from: a FILE argument that names one is refused as one that cannot
// be opened. False where the system cannot say (Windows does not open one).
bool is_a_directory(std::FILE* in);

// Whether `stream` is a terminal: isatty on POSIX, a console on Windows
// (GetConsoleMode); what typed_at_a_terminal says of an input.
bool is_a_terminal(std::FILE* stream);

#endif  // MATINV_INPUT_SOURCE_INPUT_SOURCE_H
