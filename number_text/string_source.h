#ifndef MATINV_NUMBER_TEXT_STRING_SOURCE_H
#define MATINV_NUMBER_TEXT_STRING_SOURCE_H

// A byte source over a string, for tests: it hands out at most `chunk`
// bytes a read. Only its first `available` bytes have arrived, as in a pipe
// whose writer has sent no more yet; the rest arrives when a read waits.

#include <algorithm>
#include <cstdint>
#include <string>

#include "byte_source.h"

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string text, std::size_t chunk = SIZE_MAX,
                        std::size_t available = SIZE_MAX)
      : text_(std::move(text)), chunk_(chunk), available_(available) {}

  SourceRead read(unsigned char* into, std::size_t size, bool wait) override {
    if (offset_ >= available_ && wait) {
      available_ = text_.size();
    }
    const std::size_t limit = std::min(available_, text_.size());
    if (offset_ >= limit) {
      return {available_ >= text_.size() ? SourceStatus::kEnd : SourceStatus::kNothingYet};
    }
    const std::size_t count = std::min({size, chunk_, limit - offset_});
    std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(offset_), count, into);
    offset_ += count;
    return {SourceStatus::kBytes, count};
  }

  void give_back(std::size_t count) override { offset_ -= count; }

 private:
  std::string text_;
  std::size_t chunk_;
  std::size_t available_;
  std::size_t offset_ = 0;
};

#endif  // MATINV_NUMBER_TEXT_STRING_SOURCE_H
