#include "text_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_reader.h"
#include "number_scanner.h"
#include "string_source.h"

namespace {

TEST(TextValueTest, ReadsAgainWhatTheScannerReadFirst) {
  const std::vector<std::string> texts = {
      "0.1", "-1.5e-3", "+7.25E+2", "0x1.8p3", "-0X.Ap-2",
      "1e",  "2.5E+",   "000.000",  "1000",    "12345678901234567890123"};
  std::string all;
  for (const std::string& text : texts) {
    all += text + " ";
  }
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
  EXPECT_FALSE(words.next(digits, value));
  EXPECT_FALSE(words.next(digits, value));
}

}  // namespace
