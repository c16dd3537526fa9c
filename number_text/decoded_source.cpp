// The text of any file a user has: a byte-order mark skipped, UTF-16 read as UTF-8.
#include "decoded_source.h"

#include <algorithm>

namespace {

constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned kReplacement = 0xFFFD;

}  // namespace

bool DecodedSource::decide(bool wait, SourceRead& failed) {
  while (encoding_ == Encoding::kUndecided) {
    // What the bytes so far start: the UTF-8 mark, or one of UTF-16's.
    const bool utf8_so_far = std::equal(head_, head_ + head_length_, kUtf8Mark) && head_length_ < 3;
    const bool little_so_far = head_length_ == 1 && head_[0] == 0xFF;
    const bool big_so_far = head_length_ == 1 && head_[0] == 0xFE;
    if (head_length_ == 3 && std::equal(head_, head_ + 3, kUtf8Mark)) {
      encoding_ = Encoding::kAsIs;
      head_length_ = 0;  // the mark is no text
      break;
    }
    if (head_length_ == 2 && head_[0] == 0xFF && head_[1] == 0xFE) {
      encoding_ = Encoding::kUtf16Little;
      head_length_ = 0;
      break;
    }
    if (head_length_ == 2 && head_[0] == 0xFE && head_[1] == 0xFF) {
      encoding_ = Encoding::kUtf16Big;
      head_length_ = 0;
      break;
    }
    if (head_length_ > 0 && !utf8_so_far && !little_so_far && !big_so_far) {
      encoding_ = Encoding::kAsIs;  // the bytes so far start no mark: text
      break;
    }
    const SourceRead got = source_.read(head_ + head_length_, 1, wait);
    if (got.status == SourceStatus::kBytes) {
      ++head_length_;
    } else if (got.status == SourceStatus::kEnd) {
      // Too short for a mark: text. The end is passed on after it, not
      // asked of the source again, where a terminal would wait for more.
      encoding_ = Encoding::kAsIs;
      ended_ = true;
    } else {
      failed = got;
      return false;  // nothing yet, or an error
    }
  }
  return true;
}

SourceRead DecodedSource::read(unsigned char* into, std::size_t size, bool wait) {
  SourceRead failed{SourceStatus::kNothingYet};
  if (!decide(wait, failed)) {
    return failed;
  }
  if (encoding_ != Encoding::kAsIs) {
    return read_utf16(into, size, wait);
  }
  if (head_start_ < head_length_) {
    const std::size_t count = std::min(size, head_length_ - head_start_);
    std::copy_n(head_ + head_start_, count, into);
    head_start_ += count;
    return {SourceStatus::kBytes, count};
  }
  if (ended_) {
    return {SourceStatus::kEnd};
  }
  return source_.read(into, size, wait);
}

void DecodedSource::queue_code_point(unsigned code) {
  unsigned char* out = queued_ + queued_length_;
  if (code < 0x80) {
    *out++ = static_cast<unsigned char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<unsigned char>(0xC0 | (code >> 6));
    *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<unsigned char>(0xE0 | (code >> 12));
    *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<unsigned char>(0xF0 | (code >> 18));
    *out++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
  }
  queued_length_ = static_cast<std::size_t>(out - queued_);
}

SourceRead DecodedSource::read_utf16(unsigned char* into, std::size_t size, bool wait) {
  std::size_t count = 0;
  while (count < size) {
    if (queued_start_ < queued_length_) {
      into[count++] = queued_[queued_start_++];
      continue;
    }
    queued_start_ = queued_length_ = 0;
    // The next code unit: two bytes, the first perhaps read already. Once
    // some text is decoded it is passed on rather than waited past.
    unsigned char pair[2];
    std::size_t have = 0;
    if (odd_byte_ >= 0) {
      pair[have++] = static_cast<unsigned char>(odd_byte_);
      odd_byte_ = -1;
    }
    SourceRead got{SourceStatus::kBytes};
    while (have < 2) {
      got = source_.read(pair + have, 2 - have, wait && count == 0);
      if (got.status != SourceStatus::kBytes) {
        break;
      }
      have += got.count;
    }
    if (have < 2) {
      if (have == 1 && got.status != SourceStatus::kEnd) {
        odd_byte_ = pair[0];  // its second byte has not arrived
      } else if (have == 1) {
        queue_code_point(kReplacement);  // the input ended inside a unit
        continue;
      }
      if (count > 0) {
        break;
      }
      if (got.status == SourceStatus::kEnd && high_surrogate_ != 0) {
        high_surrogate_ = 0;
        queue_code_point(kReplacement);
        continue;
      }
      return got;
    }
    const unsigned unit = encoding_ == Encoding::kUtf16Little
                              ? static_cast<unsigned>(pair[0] | (pair[1] << 8))
                              : static_cast<unsigned>((pair[0] << 8) | pair[1]);
    if (high_surrogate_ != 0) {
      const unsigned high = high_surrogate_;
      high_surrogate_ = 0;
      if (unit >= 0xDC00 && unit < 0xE000) {
        queue_code_point(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      queue_code_point(kReplacement);  // a high surrogate alone
    }
    if (unit >= 0xD800 && unit < 0xDC00) {
      high_surrogate_ = unit;
    } else {
      queue_code_point(unit >= 0xDC00 && unit < 0xE000 ? kReplacement : unit);
    }
  }
  return {SourceStatus::kBytes, count};
}

void DecodedSource::give_back(std::size_t count) {
  // Only text that passed as it is maps back to the input byte for byte;
  // the head read to decide was passed on before anything read after it.
  if (encoding_ == Encoding::kAsIs) {
    source_.give_back(count);
  }
}
