// The buffered reader over a byte source.
#include "byte_reader.h"

#include <cstdlib>
#include <cstring>

ByteReader::ByteReader(ByteSource& source)
    : source_(source),
      buffer_(static_cast<unsigned char*>(std::malloc(kBlockSize))),
      capacity_(buffer_ != nullptr ? kBlockSize : sizeof fallback_) {
  // The buffer is not on the stack, whose frames stay small; a reader
  // without it works the same, in smaller blocks.
  buffer_ = buffer_ != nullptr ? buffer_ : fallback_;
}

ByteReader::~ByteReader() {
  if (buffer_ != fallback_) {
    std::free(buffer_);
  }
}

void ByteReader::give_back_unread() {
  source_.give_back(end_ - begin_);
  begin_ = end_;
}

// Reads at least the next character, waiting for it; false at the end.
bool ByteReader::fill_to_next() { return !ended_ && fill(true); }

// Reads more from the source after what the buffer holds, waiting for it if
// `wait`. Returns whether characters were added.
bool ByteReader::fill(bool wait) {
  if (begin_ > kKeptBehind) {
    const std::size_t keep_from = begin_ - kKeptBehind;
    std::memmove(buffer_, buffer_ + keep_from, end_ - keep_from);
    begin_ -= keep_from;
    end_ -= keep_from;
  }
  const SourceRead got = source_.read(buffer_ + end_, capacity_ - end_, wait);
  switch (got.status) {
    case SourceStatus::kBytes:
      end_ += got.count;
      ++arrivals_;
      return true;
    case SourceStatus::kNothingYet:
      return false;
    case SourceStatus::kError:
      error_ = got.error;
      ended_ = true;
      return false;
    case SourceStatus::kEnd:
      ended_ = true;
      return false;
  }
  return false;
}

std::optional<unsigned char> ByteReader::peek_now(std::size_t offset) {
  while (end_ - begin_ <= offset) {
    if (ended_ || !fill(false)) {
      return std::nullopt;
    }
  }
  return buffer_[begin_ + offset];
}
