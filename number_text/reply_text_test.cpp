// Tests of the quoted replies.
#include "reply_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "number_scanner.h"
#include "string_source.h"

namespace {

// A reply's text as a diagnostic shows it.
std::string shown(const ReplyText& text) {
  return std::string(text.head, text.head_length) + (text.elided ? "..." : "") +
         std::string(text.tail, text.tail_length) + (text.cut ? "..." : "");
}

// `length` characters that differ from their neighbours, so that a quote
// shows which of them it holds.
std::string varied(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += static_cast<char>('A' + i % 26);
  }
  return text;
}

TEST(ReplyTextTest, QuotesWhatTheReplyTookAndWhatFollowsItUpToSpace) {
  struct Case {
    std::string input;
    std::string taken;   // what a refused dimension shows
    std::string quoted;  // what a reply that was not cleanly a number shows
  };
  const std::vector<Case> cases = {
      {"6,5 7", "6", "6,5"},
      {"1e+x", "1e+", "1e+x"},
      {"nan5", "nan", "nan5"},
      {"x1 2", "", "x1"},
      {"nax 5", "nax", "nax"},
      // The white space that breaks a word is consumed, but not quoted.
      {"in\n7", "in", "in"},
      // Up to head and tail together, a reply is quoted whole.
      {"-1.234567890123456789 5", "-1.234567890123456789", "-1.234567890123456789"},
      {"1.2345678901234567890123 5", "1.2345678901234567890123", "1.2345678901234567890123"},
      // Long replies keep their head and their tail, whether the read took
      // them or only looked at them.
      {std::string(30, '7') + "x 1", std::string(16, '7') + "..." + std::string(8, '7'),
       std::string(16, '7') + "..." + std::string(7, '7') + "x"},
      {std::string(30, 'z') + " 1", "", std::string(16, 'z') + "..." + std::string(8, 'z')},
      // What broke a million-digit number shows at its end.
      {std::string(1000000, '9') + ",5", std::string(16, '9') + "..." + std::string(8, '9'),
       std::string(16, '9') + "..." + "999999,5"},
      // A quote looks at most 64 characters past what the read took.
      {std::string("1").append(varied(64)).append(" 2"), "1",
       "1ABCDEFGHIJKLMNO..." + varied(64).substr(56)},
      {std::string("1").append(varied(65)).append(" 2"), "1",
       "1ABCDEFGHIJKLMNO..." + varied(64).substr(56) + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 40));
    StringSource source(c.input);
    ByteReader reader(source);
    NumberScanner scanner(reader);
    float value = 0.0F;
    (void)scanner.read_float(value);
    EXPECT_EQ(shown(taken_quote(scanner)), c.taken);
    EXPECT_EQ(shown(reply_quote(scanner)), c.quoted);
  }
}

TEST(ReplyTextTest, QuotesOnlyWhatHasArrived) {
  // "6,5" with only "6," at hand: the reply is the same, its quote shorter.
  StringSource source("6,5\n", SIZE_MAX, 2);
  ByteReader reader(source);
  NumberScanner scanner(reader);
  float value = 0.0F;
  EXPECT_EQ(scanner.read_float(value), Reply::kTrailingText);
  EXPECT_EQ(shown(reply_quote(scanner)), "6,");
  EXPECT_EQ(source.waits(), 0);
}

}  // namespace
