// Tests of the exact values read again.
#include "text_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_reader.h"
#include "number_scanner.h"
#include "string_source.h"

namespace {

// One reader runs through all the texts joined together while a new scanner reads each text alone,
// so a number that took too much or too little would put every later comparison out of step.
TEST(TextValueTest, ReadsAgainWhatTheScannerReadFirst) {
  const std::vector<std::string> texts = {
      "0.1", "-1.5e-3", "+7.25E+2", "0x1.8p3", "-0X.Ap-2",
      "1e",  "2.5E+",   "000.000",  "1000",    "12345678901234567890123"};
  std::string all;
  for (const std::string& text : texts) {
    all += text + " ";
  }
  // The reader keeps only a view of `all`, so the string must be complete by now and stay
  // unchanged while the reader is in use.
  TextValueReader again_reader(all);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    StringSource source(text + " ");
    ByteReader reader(source);
    NumberScanner scanner(reader);
    float value = 0.0F;
    ASSERT_TRUE(stored_a_number(scanner.read_float(value)));
    const TextValue first = scanner.exact_value();
    char digits[32];
    TextValue again;
    ASSERT_TRUE(again_reader.next(digits, again));
    // `next` points `again.digits` at the local buffer, so this compares characters, not
    // addresses.
    EXPECT_EQ(again.digits, first.digits);
    EXPECT_EQ(again.base, first.base);
    EXPECT_EQ(again.two_power, first.two_power);
    EXPECT_EQ(again.five_power, first.five_power);
    EXPECT_EQ(again.negative, first.negative);
    EXPECT_TRUE(again.complete);
  }
  // Then there is none.
  char digits[8];
  TextValue value;
  EXPECT_FALSE(again_reader.next(digits, value));
  // Words have no digits.
  TextValueReader words("inf -nan");
  // Each call uses up one word, the second being recognised by the letter after its sign.
  EXPECT_FALSE(words.next(digits, value));
  EXPECT_FALSE(words.next(digits, value));
}

// The value of `text`, read as the scanner reads it.
TextValue value_of(const std::string& text, char* digits) {
  // The reader views `text` only during this call; the digits returned lie in the caller's buffer,
  // which must outlive the value.
  TextValueReader reader(text);
  TextValue value;
  // `next` must run first, since it fills in `complete`. Where it fails, `complete` becomes false,
  // which makes "inf" differ even from itself.
  value.complete = reader.next(digits, value) && value.complete;
  return value;
}

TEST(TextValueTest, TellsWhetherTwoTextsAreTheSameNumber) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // The hexadecimal pairs compare as an odd number times a power of two: 0x1.8p1 and 0x3 are both
  // 3 * 2^0, while 0x10 is 1 * 2^4 and 0x1 is 1 * 2^0.
  const std::vector<Case> cases = {
      {"1.000000120", "1.00000012", true},  // trailing zeros
      {"1.000000120", "1.000000119", false},
      {"007.5", "7.5", true},  // leading zeros
      {"0.5", "5e-1", true},
      {"1234", "1.234E3", true},
      {"0.00012", "1.2e-4", true},
      {".25", "0.25", true},
      {"-2", "2", false},
      {"-0", "0.000", true},  // the sign of zero is no digit
      {"1e5", "100000", true},
      {"10", "1", false},  // the same digits at another scale
      {"0x1.8p1", "0x3", true},
      {"0x10", "0x1", false},
      {"0x1p0", "1", false},  // another base
      {"inf", "inf", false},  // no digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    // Both values are in use at once, so each needs its own buffer.
    char a_digits[32];
    char b_digits[32];
    const TextValue a = value_of(c.a, a_digits);
    const TextValue b = value_of(c.b, b_digits);
    EXPECT_EQ(same_number(a, b), c.same);
    EXPECT_EQ(same_number(b, a), c.same);
  }
}

}  // namespace
