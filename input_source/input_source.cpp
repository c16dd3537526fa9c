// Standard input as the system delivers it: reads that wait and reads that do not.
#include "input_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#define MATINV_WINDOWS_IO 1
#elif __has_include(<poll.h>) && __has_include(<sys/stat.h>) && __has_include(<termios.h>) && \
    __has_include(<unistd.h>)
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#define MATINV_POSIX_IO 1
#endif

namespace {

constexpr std::size_t kAny = SIZE_MAX;

#if defined(MATINV_WINDOWS_IO)

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

#elif defined(MATINV_POSIX_IO)

// What poll() says of `fd` after at most `timeout_ms` (-1: no limit).
enum class PollAnswer {
  kReadable,  // a read returns at once: bytes, or the end
  kNotYet,    // a read would wait
  kUnknown,   // poll failed, or flagged the descriptor as in error
};

PollAnswer poll_for_reading(int fd, int timeout_ms) {
  pollfd ready{fd, POLLIN, 0};
  int count = 0;
  do {
    count = poll(&ready, 1, timeout_ms);
  } while (count < 0 && errno == EINTR);
  if (count == 0) {
    return PollAnswer::kNotYet;
  }
  const bool readable = (ready.revents & (POLLIN | POLLHUP)) != 0;
  const bool failed = (ready.revents & (POLLERR | POLLNVAL)) != 0;
  return count > 0 && readable && !failed ? PollAnswer::kReadable : PollAnswer::kUnknown;
}

#endif

}  // namespace

InputSource::InputSource(std::FILE* in, std::FILE* flush_before_waiting)
    : flush_before_waiting_(flush_before_waiting), fd_(-1), kind_(Kind::kOther) {
#if defined(MATINV_WINDOWS_IO)
  fd_ = _fileno(in);
  if (fd_ >= 0) {
    const DWORD type = GetFileType(handle_of(fd_));
    kind_ = type == FILE_TYPE_DISK   ? Kind::kRegularFile
            : type == FILE_TYPE_PIPE ? Kind::kWindowsPipe
                                     : Kind::kOther;
    if (kind_ != Kind::kOther) {
      saved_mode_ = _setmode(fd_, _O_BINARY);
    }
    terminal_ = is_a_terminal(in);
  }
#elif defined(MATINV_POSIX_IO)
  fd_ = fileno(in);
  struct stat status {};
  if (fd_ >= 0) {
    kind_ =
        fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) ? Kind::kRegularFile : Kind::kPollable;
    terminal_ = is_a_terminal(in);
  }
#endif
}

InputSource::~InputSource() {
#if defined(MATINV_WINDOWS_IO)
  if (saved_mode_ != -1) {
    (void)_setmode(fd_, saved_mode_);
  }
#endif
}

// Returns how many bytes a read would return at once: kAny when it would
// return at once with bytes or the end, and 0 when it may wait. Where the
// system cannot say, it may: the caller then flushes before the read.
std::size_t InputSource::available_now() {
  switch (kind_) {
    case Kind::kRegularFile:
      return kAny;
    case Kind::kWindowsPipe: {
#if defined(MATINV_WINDOWS_IO)
      DWORD available = 0;
      if (PeekNamedPipe(handle_of(fd_), nullptr, 0, nullptr, &available, nullptr) != 0) {
        return available;
      }
      // The writer has closed it, and the read ends at once; any other
      // failure (a pipe that is no named pipe, as wine makes of a Linux
      // pipe) says nothing.
      return GetLastError() == ERROR_BROKEN_PIPE ? kAny : 0;
#else
      return 0;
#endif
    }
    case Kind::kPollable:
#if defined(MATINV_POSIX_IO)
      return poll_for_reading(fd_, 0) == PollAnswer::kReadable ? kAny : 0;
#else
      return 0;
#endif
    case Kind::kOther:
      return 0;
  }
  return 0;
}

SourceRead InputSource::read(unsigned char* into, std::size_t size, bool wait) {
  if (fd_ < 0) {
    return {SourceStatus::kError, 0, EBADF};
  }
  const std::size_t available = available_now();
  if (available == 0) {
    if (!wait) {
      return {SourceStatus::kNothingYet};
    }
    std::fflush(flush_before_waiting_);
  } else {
    size = std::min(size, available);
  }
  for (;;) {
    const SourceRead got = read_descriptor(into, size);
    if (got.status != SourceStatus::kNothingYet || !wait) {
      return got;
    }
    // A non-blocking descriptor with nothing in it: wait as a blocking read
    // would. Where poll cannot wait, the read fails rather than spin.
#if defined(MATINV_POSIX_IO)
    errno = 0;
    if (poll_for_reading(fd_, -1) == PollAnswer::kUnknown) {
      return {SourceStatus::kError, 0, errno != 0 ? errno : EIO};
    }
#endif
  }
}

// One read(2) of the descriptor, retried when a signal interrupts it;
// kNothingYet where a non-blocking descriptor has nothing.
SourceRead InputSource::read_descriptor(unsigned char* into, std::size_t size) const {
#if defined(MATINV_WINDOWS_IO)
  const int got = _read(fd_, into, static_cast<unsigned>(std::min<std::size_t>(size, INT32_MAX)));
#elif defined(MATINV_POSIX_IO)
  ssize_t got = 0;
  do {
    got = ::read(fd_, into, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    return {SourceStatus::kNothingYet};
  }
#else
  (void)into, (void)size;
  errno = ENOSYS;
  const int got = -1;
#endif
  if (got > 0) {
    return {SourceStatus::kBytes, static_cast<std::size_t>(got)};
  }
  return got == 0 ? SourceRead{SourceStatus::kEnd} : SourceRead{SourceStatus::kError, 0, errno};
}

void InputSource::give_back(std::size_t count) {
  if (kind_ != Kind::kRegularFile || count == 0) {
    return;
  }
#if defined(MATINV_WINDOWS_IO)
  (void)_lseeki64(fd_, -static_cast<long long>(count), SEEK_CUR);
#elif defined(MATINV_POSIX_IO)
  (void)lseek(fd_, -static_cast<off_t>(count), SEEK_CUR);
#endif
}

bool InputSource::drop_typed_ahead() {
  if (!terminal_ || fd_ < 0) {
    return false;
  }
#if defined(MATINV_WINDOWS_IO)
  // What is typed at a console and not read goes to no one else.
  return false;
#elif defined(MATINV_POSIX_IO)
  bool dropped = false;
  unsigned char scrap[256];
  while (poll_for_reading(fd_, 0) == PollAnswer::kReadable &&
         read_descriptor(scrap, sizeof scrap).status == SourceStatus::kBytes) {
    dropped = true;
  }
  // A line typed without its Enter, too.
  (void)tcflush(fd_, TCIFLUSH);
  return dropped;
#else
  return false;
#endif
}

bool is_a_directory(std::FILE* in) {
#if defined(MATINV_POSIX_IO)
  struct stat status {};
  return fileno(in) >= 0 && fstat(fileno(in), &status) == 0 && S_ISDIR(status.st_mode);
#else
  (void)in;
  return false;
#endif
}

bool is_a_terminal(std::FILE* stream) {
#if defined(MATINV_WINDOWS_IO)
  DWORD mode = 0;
  const int fd = _fileno(stream);
  return fd >= 0 && GetConsoleMode(handle_of(fd), &mode) != 0;
#elif defined(MATINV_POSIX_IO)
  return fileno(stream) >= 0 && isatty(fileno(stream)) == 1;
#else
  (void)stream;
  return false;
#endif
}
