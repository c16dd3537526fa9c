// The text of any file a user has: a byte-order mark skipped, UTF-16 read as UTF-8.
#ifndef MATINV_NUMBER_TEXT_DECODED_SOURCE_H
#define MATINV_NUMBER_TEXT_DECODED_SOURCE_H

#include <cstddef>

#include "byte_source.h"

// A byte source over another that reads its text the same whatever the
// encoding a file was saved in: a UTF-8 byte-order mark at the start is
// skipped, and UTF-16 that starts with its mark, little- or big-endian
// (what PowerShell 5.1's > and Notepad's "Unicode" write), is turned into
// UTF-8; anything else passes as it is. It decides from the first bytes
// alone, as they arrive: a first byte that starts no mark decides at once,
// so it never waits where the reader would not.
//
// Bytes given back go back to the input as they are where the text passes
// as it is; decoded UTF-16 stays read.
class DecodedSource final : public ByteSource {
 public:
  explicit DecodedSource(ByteSource& source) : source_(source) {}

  SourceRead read(unsigned char* into, std::size_t size, bool wait) override;
  void give_back(std::size_t count) override;
  bool typed_at_a_terminal() const override { return source_.typed_at_a_terminal(); }
  bool whole_input_at_hand() const override { return source_.whole_input_at_hand(); }

 private:
  enum class Encoding { kUndecided, kAsIs, kUtf16Little, kUtf16Big };

  // Reads the first bytes until they decide the encoding; false where
  // they cannot yet, or the input failed (`failed` set then).
  bool decide(bool wait, SourceRead& failed);
  // Decodes UTF-16 into `into`.
  SourceRead read_utf16(unsigned char* into, std::size_t size, bool wait);
  // Appends the UTF-8 of code point `code` to the decoded bytes waiting.
  void queue_code_point(unsigned code);

  ByteSource& source_;
  Encoding encoding_ = Encoding::kUndecided;
  // The first bytes, read to decide, that are text: passed on first.
  unsigned char head_[3] = {};
  std::size_t head_length_ = 0;
  std::size_t head_start_ = 0;
  bool ended_ = false;  // the source ended while the head was read
  // UTF-16: a code unit's first byte read without its second, a high
  // surrogate waiting for its low one, and decoded bytes not yet passed on.
  int odd_byte_ = -1;
  unsigned high_surrogate_ = 0;
  unsigned char queued_[8] = {};
  std::size_t queued_length_ = 0;
  std::size_t queued_start_ = 0;
};

#endif  // MATINV_NUMBER_TEXT_DECODED_SOURCE_H
