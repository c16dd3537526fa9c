// The buffered reader over a byte source: take, put back, look, give back.
#ifndef MATINV_NUMBER_TEXT_BYTE_READER_H
#define MATINV_NUMBER_TEXT_BYTE_READER_H

#include <algorithm>
#include <cstddef>
#include <cstdio>  // EOF
#include <optional>
#include <string_view>

#include "byte_source.h"

// Reads a byte source a character at a time through a buffer of its own,
// filled in blocks. It waits for a character only when asked for one that
// has not arrived; what has arrived can be looked at without waiting. The
// end of the source and a read error are the end from then on, so a look
// past the end never waits again.
class ByteReader {
 public:
  // The size of the blocks asked of the source.
  static constexpr std::size_t kBlockSize = 16384;
  // How many characters before the next one stay readable by behind(), and
  // how many next() may have returned for put_back() to restore.
  static constexpr std::size_t kKeptBehind = 16;
  // How far ahead peek_now() may look.
  static constexpr std::size_t kPeekLimit = 128;

  explicit ByteReader(ByteSource& source);
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  ~ByteReader();

  // Returns the next character, waiting for it if need be; EOF at the end.
  int next() {
    if (begin_ == end_ && !fill_to_next()) [[unlikely]] {
      return EOF;
    }
    return buffer_[begin_++];
  }
  // Puts back `c`, the character that next() has just returned (EOF: none).
  void put_back(int c) { begin_ -= c != EOF ? 1 : 0; }
  // Returns the character `offset` places after the next one if it has
  // arrived; nothing if it has not, or the input ends before it. Never waits.
  // `offset` < kPeekLimit, which the smallest buffer holds ahead of the
  // characters kept behind.
  std::optional<unsigned char> peek_now(std::size_t offset = 0);
  // Returns the character `count` places before the next one (1: the one
  // last taken), for `count` up to kKeptBehind and the characters taken.
  unsigned char behind(std::size_t count) const { return buffer_[begin_ - count]; }

  // How many reads of the source have brought characters so far: two counts
  // that differ tell that some arrived in between.
  std::size_t arrivals() const { return arrivals_; }
  // Returns the last character to arrive; EOF while none has.
  int last_arrival() const { return end_ > 0 ? buffer_[end_ - 1] : EOF; }

  // Returns whether the input has ended (or failed) and every character
  // read has been taken.
  bool at_end() const { return ended_ && begin_ == end_; }
  // Returns the errno of the read that failed, or 0 while none has.
  int read_error() const { return error_; }
  // Returns whether a person types the source's bytes (ByteSource).
  bool typed_at_a_terminal() const { return source_.typed_at_a_terminal(); }
  bool whole_input_at_hand() const { return source_.whole_input_at_hand(); }
  // Gives the characters read but not taken back to the source; the reader
  // is done then.
  void give_back_unread();
  // What look_through_rest saw of the rest.
  enum class Rest { kNotAtHand, kWhole, kCut };
  // Where the source holds its whole input, gives back what was read but
  // not taken, then shows `look` the rest of the input, a piece at a time,
  // up to `limit` bytes, and gives that back too; the reader is done then.
  // A file may be large, or grow while it is read: kCut says that the limit
  // was reached, and more may follow. Elsewhere does nothing.
  template <typename Look>
  Rest look_through_rest(std::size_t limit, Look look) {
    if (!source_.whole_input_at_hand()) {
      return Rest::kNotAtHand;
    }
    give_back_unread();
    unsigned char piece[4096];
    std::size_t total = 0;
    for (; total < limit;) {
      const SourceRead got = source_.read(piece, std::min(sizeof piece, limit - total), false);
      if (got.status != SourceStatus::kBytes) {
        break;
      }
      look(std::string_view(reinterpret_cast<const char*>(piece), got.count));
      total += got.count;
    }
    source_.give_back(total);
    return total < limit ? Rest::kWhole : Rest::kCut;
  }

 private:
  bool fill_to_next();
  bool fill(bool wait);

  ByteSource& source_;
  unsigned char* buffer_;  // the block buffer, or fallback_ where none could be had
  std::size_t capacity_;
  unsigned char fallback_[256];
  // After the buffer moves, the characters kept behind and a look ahead
  // leave room to read into, even in the fallback.
  static_assert(kKeptBehind + kPeekLimit < sizeof fallback_);
  std::size_t begin_ = 0;  // the next character to take
  std::size_t end_ = 0;    // one past the last one read from the source
  std::size_t arrivals_ = 0;
  bool ended_ = false;  // the source has ended, or failed
  int error_ = 0;
};

#endif  // MATINV_NUMBER_TEXT_BYTE_READER_H
