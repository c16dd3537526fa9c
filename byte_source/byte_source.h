// The source of bytes between the two sides of reading.
#ifndef MATINV_BYTE_SOURCE_BYTE_SOURCE_H
#define MATINV_BYTE_SOURCE_BYTE_SOURCE_H

#include <cstddef>

// How a read from a byte source ended.
enum class SourceStatus {
  kBytes,       // at least one byte was read
  kNothingYet,  // nothing is available now; more may come (reads that do not wait)
  kEnd,         // the input has ended
  kError,       // the input could not be read; `error` holds the errno
};

struct SourceRead {
  SourceStatus status;
  std::size_t count = 0;  // bytes read, for kBytes
  int error = 0;          // for kError
};

// Where a reader's bytes come from. The reader sees bytes alone; how they
// arrive, and whether reading them means waiting, is the source's affair.
class ByteSource {
 public:
  ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // Reads up to `size` bytes into `into` (size > 0). With `wait`, waits for
  // at least one byte or the end; it never returns kNothingYet. Without, it
  // returns only what is available now, and never waits.
  virtual SourceRead read(unsigned char* into, std::size_t size, bool wait) = 0;
  // Gives the last `count` bytes read back to the input, where that can be
  // done exactly, so that whatever reads it next starts with the first of
  // them; elsewhere they stay read.
  virtual void give_back(std::size_t count) = 0;
  // Returns whether a person types the bytes as they are read: a terminal
  // or a console.
  virtual bool typed_at_a_terminal() const { return false; }
  // Returns whether the whole input is at hand, so that reads never wait
  // and what is read can be given back: a regular file.
  virtual bool whole_input_at_hand() const { return false; }

 protected:
  ~ByteSource() = default;
};

#endif  // MATINV_BYTE_SOURCE_BYTE_SOURCE_H
