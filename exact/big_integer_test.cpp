// Tests of the big integers' decimal texts against the room they say they need.
#include "big_integer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Writes `value` into exactly the room its bound asks for, from malloc, so
// that a sanitizer sees a byte written past it.
std::string written_in_its_bound(const BigInteger& value) {
  const std::size_t room = value.decimal_length_bound() + 1;
  char* text = static_cast<char*>(std::malloc(room));
  if (text == nullptr) {
    ADD_FAILURE() << "no room for " << room << " characters";
    return {};
  }
  const std::size_t length = value.write_decimal(text);
  EXPECT_LT(length, room);
  std::string written(text, length);
  std::free(text);
  return written;
}

// 10^k - 1: k nines, the most digits for its bit length.
BigInteger nines(std::uint64_t k) {
  BigInteger value(1);
  value.multiply_by_power_of_five(k);
  value.multiply_by_power_of_two(k);
  value -= BigInteger(1);
  return value;
}

// 2^b in decimal, by doubling a string of digits: another road than the
// libraries' division.
std::string power_of_two_text(int b) {
  std::string digits = "1";  // lowest digit first
  for (int k = 0; k < b; ++k) {
    int carry = 0;
    for (char& digit : digits) {
      const int twice = (digit - '0') * 2 + carry;
      digit = static_cast<char>('0' + twice % 10);
      carry = twice / 10;
    }
    if (carry != 0) {
      digits += static_cast<char>('0' + carry);
    }
  }
  return {digits.rbegin(), digits.rend()};
}

std::string negative(const std::string& digits) {
  std::string text = "-";
  text += digits;
  return text;
}

TEST(BigIntegerTest, WritesEveryLengthWithinItsBound) {
  ASSERT_TRUE(BigInteger::available()) << "GMP's library could not be loaded";
  for (std::uint64_t k = 1; k <= 400; ++k) {
    BigInteger value = nines(k);
    ASSERT_EQ(written_in_its_bound(value), std::string(k, '9')) << k;
    value.negate();
    ASSERT_EQ(written_in_its_bound(value), negative(std::string(k, '9'))) << k;
  }
  for (int b = 0; b <= 1400; ++b) {
    BigInteger value(1);
    value.multiply_by_power_of_two(static_cast<std::uint64_t>(b));
    value.negate();
    ASSERT_EQ(written_in_its_bound(value), negative(power_of_two_text(b))) << b;
  }
  EXPECT_EQ(written_in_its_bound(BigInteger(0)), "0");
}

// The bound's constant is tried where a slightly low one falls short: a
// digit in about 217,000 (1233/4096 for log10 2 lacked three at a million
// digits, past the largest exponent that is read).
TEST(BigIntegerTest, BoundsTheLengthOfMillionsOfDigits) {
  ASSERT_TRUE(BigInteger::available()) << "GMP's library could not be loaded";
  for (const std::uint64_t k : {250'000U, 1'100'000U}) {
    BigInteger value = nines(k);
    value.negate();
    EXPECT_GE(value.decimal_length_bound(), k + 1) << k;
  }
}

}  // namespace
