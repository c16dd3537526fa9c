// Test helpers: a byte source over a string.
#ifndef MATINV_TEST_SUPPORT_STRING_SOURCE_H
#define MATINV_TEST_SUPPORT_STRING_SOURCE_H

// A byte source over a string, for tests: it hands out at most `chunk`
// bytes a read. Only its first `available` bytes have arrived, as in a pipe
// whose writer has sent no more yet; the rest arrives when a read waits.
// After the text comes the end, or a read error with errno `error_at_end`
// where that is not 0.

#include <algorithm>
#include <cstdint>
#include <string>

#include "byte_source.h"

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string text, std::size_t chunk = SIZE_MAX,
                        std::size_t available = SIZE_MAX, int error_at_end = 0)
      : text_(std::move(text)), chunk_(chunk), available_(available), error_at_end_(error_at_end) {}

  SourceRead read(unsigned char* into, std::size_t size, bool wait) override {
    if (offset_ >= available_ && available_ < text_.size() && wait) {
      available_ = text_.size();
      ++waits_;
    }
    const std::size_t limit = std::min(available_, text_.size());
    if (offset_ >= limit) {
      if (available_ < text_.size()) {
        return {SourceStatus::kNothingYet};
      }
      return error_at_end_ != 0 ? SourceRead{SourceStatus::kError, 0, error_at_end_}
                                : SourceRead{SourceStatus::kEnd};
    }
    const std::size_t count = std::min({size, chunk_, limit - offset_});
    std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(offset_), count, into);
    offset_ += count;
    return {SourceStatus::kBytes, count};
  }

  void give_back(std::size_t count) override { offset_ -= count; }
  bool typed_at_a_terminal() const override { return terminal_; }
  bool whole_input_at_hand() const override { return regular_file_; }

  // Makes the source stand for a terminal, where a person types.
  void set_terminal() { terminal_ = true; }
  // Makes it stand for a regular file, whose whole input is at hand.
  void set_regular_file() { regular_file_ = true; }

  // How many reads had to wait for bytes that had not arrived.
  int waits() const { return waits_; }
  // The bytes not read yet, or given back.
  std::string rest() const { return text_.substr(offset_); }

 private:
  std::string text_;
  std::size_t chunk_;
  std::size_t available_;
  int error_at_end_;
  std::size_t offset_ = 0;
  int waits_ = 0;
  bool terminal_ = false;
  bool regular_file_ = false;
};

#endif  // MATINV_TEST_SUPPORT_STRING_SOURCE_H
