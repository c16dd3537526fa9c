// Tests of the buffered reader.
#include "byte_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "string_source.h"

namespace {

TEST(ByteReaderTest, LooksAtWhatHasArrivedAndWaitsOnlyToTake) {
  StringSource source("abc def", SIZE_MAX, 3);
  ByteReader reader(source);
  EXPECT_EQ(reader.peek_now(0), 'a');
  EXPECT_EQ(reader.peek_now(2), 'c');
  EXPECT_EQ(reader.peek_now(3), std::nullopt) << "looked past what has arrived";
  EXPECT_EQ(source.waits(), 0);
  std::string taken;
  for (int i = 0; i < 4; ++i) {
    taken += static_cast<char>(reader.next());
  }
  EXPECT_EQ(taken, "abc ");
  // The peeks had already buffered "abc", so three next() calls are served from there; only the
  // fourth finds the buffer empty and fills with waiting allowed.
  EXPECT_EQ(source.waits(), 1);
  // Four characters are taken, which leaves "def" at offsets 0 to 2; offset 3 lies past the end.
  EXPECT_EQ(reader.peek_now(2), 'f');
  EXPECT_EQ(reader.peek_now(3), std::nullopt) << "looked past the end";
}

TEST(ByteReaderTest, KeepsTheCharactersBehindTheNextAcrossRefills) {
  // Reads of 5 bytes, so the buffer moves many times.
  std::string text;
  // More text than one kBlockSize buffer holds, so reading on depends on fill() moving the kept
  // characters to the front.
  for (int i = 0; i < 40000; ++i) {
    text += static_cast<char>('a' + i % 26);
  }
  StringSource source(text, 5);
  ByteReader reader(source);
  for (std::size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(reader.next(), static_cast<unsigned char>(text[i])) << "at " << i;
    // Early on fewer than kKeptBehind characters have been taken: at i = 2 only 1 to 3 back are
    // valid, and 3 back is text[0].
    for (std::size_t back = 1; back <= std::min(i + 1, ByteReader::kKeptBehind); ++back) {
      ASSERT_EQ(reader.behind(back), static_cast<unsigned char>(text[i + 1 - back]))
          << back << " before " << i + 1;
    }
  }
  EXPECT_EQ(reader.next(), EOF);
  EXPECT_TRUE(reader.at_end());
}

TEST(ByteReaderTest, PutsBackAndGivesBackWhatItDidNotTake) {
  StringSource source("12 34\n");
  ByteReader reader(source);
  const int c = reader.next();
  reader.put_back(c);
  EXPECT_EQ(reader.next(), '1');
  EXPECT_EQ(reader.next(), '2');
  reader.give_back_unread();
  // Only the two characters taken stay consumed, whatever was buffered beyond them.
  EXPECT_EQ(source.rest(), " 34\n");
}

TEST(ByteReaderTest, EndsForGoodAtAReadError) {
  StringSource source("7", SIZE_MAX, SIZE_MAX, EIO);
  ByteReader reader(source);
  EXPECT_EQ(reader.next(), '7');
  EXPECT_EQ(reader.next(), EOF);
  EXPECT_EQ(reader.read_error(), EIO);
  EXPECT_TRUE(reader.at_end());
  // The error set ended_, so peek_now() returns before reading the source again.
  EXPECT_EQ(reader.peek_now(), std::nullopt);
}

}  // namespace
