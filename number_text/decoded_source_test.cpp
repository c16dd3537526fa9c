// Tests of the decoding of a file's encoding: marks skipped, UTF-16 decoded, however the bytes
// arrive.
#include "decoded_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "string_source.h"

namespace {

// Reads everything `bytes` decode to, the source handing them over in
// reads of at most `piece` bytes, only the first `arrived` there before the
// reader waits.
std::string decode(const std::string& bytes, std::size_t piece, std::size_t arrived) {
  StringSource source(bytes, piece, arrived);
  DecodedSource decoded(source);
  ByteReader reader(decoded);
  std::string text;
  for (int c = reader.next(); c != EOF; c = reader.next()) {
    text += static_cast<char>(c);
  }
  return text;
}

std::string utf16(const std::u16string& text, bool little, bool mark) {
  std::string bytes;
  if (mark) {
    bytes += little ? "\xFF\xFE" : "\xFE\xFF";
  }
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST(DecodedSourceTest, ReadsEveryEncodingAsTheSameText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"plain", "2\n4 7\n2 6\n", "2\n4 7\n2 6\n"},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "2\n4 7\n",
       "2\n4 7\n"},
      {"UTF-16 little-endian", utf16(u"2\r\n4 7\r\n", true, true), "2\r\n4 7\r\n"},
      {"UTF-16 big-endian", utf16(u"2\n-4.5e1\n", false, true), "2\n-4.5e1\n"},
      // A code point of each UTF-8 length, and U+0434, above U+03FF, in two.
      {"UTF-16, not ASCII", utf16(u"1\n\u00e9\u0434\u07ff\u20ac\U0001F600\n", true, true),
       "1\n\xC3\xA9\xD0\xB4\xDF\xBF\xE2\x82\xAC\xF0\x9F\x98\x80\n"},
      {"UTF-16, a surrogate alone", utf16(u"1 \xD800x", true, true), "1 \xEF\xBF\xBDx"},
      {"UTF-16, ended inside a unit", utf16(u"12", true, true) + "3", "12\xEF\xBF\xBD"},
      // Bytes that start a mark but go on otherwise are text.
      {"a mark's start, then text",
       "\xEF\xBB"
       "2",
       "\xEF\xBB"
       "2"},
      {"0xFF alone",
       "\xFF"
       "1",
       "\xFF"
       "1"},
      {"one byte", "7", "7"},
      {"nothing", "", ""},
      {"UTF-16 without its mark passes as it is", utf16(u"12", true, false),
       std::string("1\0"
                   "2\0",
                   4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t piece : {1U, 2U, 3U, 4096U}) {
      for (const std::size_t arrived : {0U, 1U, 2U, 3U, 5U}) {
        SCOPED_TRACE(std::to_string(piece) + " a read, " + std::to_string(arrived) + " arrived");
        EXPECT_EQ(decode(c.bytes, piece, arrived), c.text);
      }
    }
  }
}

// A script that sends each reply once its prompt has arrived: the text
// decoded so far is passed on, not waited past.
TEST(DecodedSourceTest, PassesOnDecodedTextWithoutWaiting) {
  const std::string bytes = utf16(u"1\n4\n", true, true);
  // The mark and "1\n" have arrived; "4\n" comes only when a read waits.
  StringSource source(bytes, SIZE_MAX, 6);
  DecodedSource decoded(source);
  unsigned char text[16] = {};
  const SourceRead got = decoded.read(text, sizeof text, true);
  ASSERT_EQ(got.status, SourceStatus::kBytes);
  EXPECT_EQ(std::string(text, text + got.count), "1\n");
  EXPECT_EQ(source.waits(), 0);
}

// Decoded UTF-16 does not map byte for byte to the file: what is given
// back is not handed to the file's next reader as raw bytes.
TEST(DecodedSourceTest, GivesNoDecodedByteBackRaw) {
  StringSource source(utf16(u"1\n4\nafter", true, true));
  DecodedSource decoded(source);
  unsigned char text[4] = {};
  ASSERT_EQ(decoded.read(text, sizeof text, true).count, 4U);
  decoded.give_back(2);
  EXPECT_EQ(source.rest(), utf16(u"after", true, false));
}

// A terminal after Ctrl-D at the start of a line: one read gives the end,
// and the next waits for more typing.
class TerminalAfterCtrlD final : public ByteSource {
 public:
  SourceRead read(unsigned char* into, std::size_t /*size*/, bool /*wait*/) override {
    if (reads_++ == 0) {
      return {SourceStatus::kEnd};
    }
    into[0] = '5';
    return {SourceStatus::kBytes, 1};
  }
  void give_back(std::size_t /*count*/) override {}

 private:
  int reads_ = 0;
};

TEST(DecodedSourceTest, PassesOnAnEndMetWhileLookingForAMark) {
  TerminalAfterCtrlD terminal;
  DecodedSource decoded(terminal);
  unsigned char byte = 0;
  EXPECT_EQ(decoded.read(&byte, 1, false).status, SourceStatus::kEnd);
  EXPECT_EQ(decoded.read(&byte, 1, true).status, SourceStatus::kEnd);
}

}  // namespace
