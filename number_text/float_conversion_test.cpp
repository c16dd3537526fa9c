// Tests of the conversion to float and of the exact values.
#include "float_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Converts `text` as the scanner hands over its digits: an optional minus,
// then decimal digits with an optional e exponent, or 0x and hexadecimal
// digits with a p exponent, with at most one point among the digits.
float converted(std::string_view text, TextDeviation& deviation, TextValue* exact = nullptr) {
  const bool negative = text.starts_with('-');
  text.remove_prefix(negative ? 1 : 0);
  const bool hex = text.starts_with("0x");
  text.remove_prefix(hex ? 2 : 0);
  Mantissa mantissa(hex ? 16 : 10);
  bool in_fraction = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != (hex ? 'p' : 'e'); ++i) {
    if (text[i] == '.') {
      in_fraction = true;
    } else {
      mantissa.add_digit(text[i] <= '9' ? text[i] - '0' : text[i] - 'a' + 10, in_fraction);
    }
  }
  std::int64_t exponent = 0;
  if (i < text.size()) {
    std::from_chars(text.data() + i + 1, text.data() + text.size(), exponent);
  }
  if (exact != nullptr) {
    // Copied out: the value refers to the mantissa's digits, which go here.
    static std::string digits;
    *exact = mantissa.exact_value(negative, exponent);
    digits.assign(exact->digits);
    exact->digits = digits;
  }
  return mantissa.value(negative, exponent, deviation);
}

TEST(FloatConversionTest, TellsWhetherTheTextIsExactlyTheFloat) {
  struct Case {
    std::string text;
    bool exact;
  };
  const std::vector<Case> cases = {
      {"16777216", true},   // 2^24
      {"16777217", false},  // 2^24 + 1 needs 25 bits
      {"0.5", true},
      {"0.1", false},
      {"2.5e-1", true},
      {"-0.375", true},
      {"1e10", true},   // 5^10 < 2^24
      {"1e11", false},  // 5^11 > 2^24
      {"3e10", false},  // 3 * 5^10 > 2^24
      {"0.0625", true},
      {"9765625e-10", true},  // 2^-10, at the short path's widest power
      {"1e-10", false},
      {"8388607e-7", false},
      {"1.40129846e-45", false},
      {"1e-45", false},
      {"0x1p-149", true},  // the least subnormal
      {"0x1p-150", false},
      {"0x1.000002p0", true},                              // 24 bits
      {"0x1.000001p0", false},                             // 25 bits
      {"340282346638528859811704183484516925440", false},  // FLT_MAX, too long to tell
      {"3.4028235e38", false},
      {"1e39", false},
      // Trailing zeros say nothing.
      {"1.50000000000000000000000000000000", true},
      {"25000000000000000000000000000000e-31", true},
      {"0", true},
      {"-0.000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextDeviation deviation;
    const float value = converted(c.text, deviation);
    EXPECT_EQ(deviation.exact, c.exact);
    if (deviation.exact) {
      // Then the text reads back as the float with no rounding at all.
      EXPECT_EQ(std::strtold(c.text.c_str(), nullptr), static_cast<long double>(value));
    }
  }
}

TEST(FloatConversionTest, TellsHowFarTheTextIsFromTheFloat) {
  // 1 + 2^-24, halfway between two floats, then 200 zeros and a 1: only the
  // digit beyond the 200 kept decides that it rounds up.
  const std::string above_halfway =
      std::string("1.000000059604644775390625").append(200, '0').append("1");
  struct Case {
    std::string text;
    bool beyond_range;
    bool stored_as_zero;
    std::uint32_t stored_bits;  // pinned where not 0
    double pinned_error;        // the bound's bits, pinned where not 0
  };
  const std::vector<Case> cases = {
      {"0.1", false, false, 0, 0.0},
      {"-1.000001", false, false, 0, 0.0},
      {"3.14159265358979323846264338327950288", false, false, 0, 0.0},
      {"1e-50", false, true, 0, 0.0},
      // Below double's normal range too: the double itself is rounded to a
      // multiple of 2^-1074, which the bound must cover.
      {"1.2345678901234567e-310", false, true, 0, 0.0},
      {"-1e39", true, false, 0, 0.0},
      {std::string("1").append(300, '3').append("e-300"), false, false, 0, 0.0},
      // Digits cut at 200: the double is off by a whole unit in its last
      // place at most, which the bound takes.
      {above_halfway, false, false, 0x3F800001, 0x1.000001p-52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    TextDeviation deviation;
    const float value = converted(c.text, deviation);
    EXPECT_FALSE(deviation.exact);
    EXPECT_EQ(deviation.beyond_range, c.beyond_range);
    EXPECT_EQ(deviation.stored_as_zero, c.stored_as_zero);
    if (c.stored_bits != 0) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(value), c.stored_bits);
    }
    if (c.pinned_error != 0.0) {
      EXPECT_EQ(deviation.difference_error, c.pinned_error);
    }
    if (!c.beyond_range) {
      // The difference, with its error bound, encloses text - float, taken
      // here in long double from the text itself.
      const long double text = std::strtold(c.text.c_str(), nullptr);
      const long double truth = text - static_cast<long double>(value);
      EXPECT_LE(std::fabs(truth - static_cast<long double>(deviation.difference)),
                static_cast<long double>(deviation.difference_error) + std::fabs(text) * 0x1p-63L);
      EXPECT_LE(deviation.difference_error,
                std::fabs(static_cast<double>(text)) * 0x1p-52 + 0x1p-1073);
    }
  }
}

TEST(FloatConversionTest, GivesTheExactValueOfTheDigitsItRead) {
  struct Case {
    std::string text;
    std::string digits;
    std::int64_t two_power;
    std::int64_t five_power;
    bool complete;
  };
  const std::vector<Case> cases = {
      {"0.1", "1", -1, -1, true},
      {"-1.000001", "1000001", -6, -6, true},
      {"0.000000000000000000000001234", "1234", -27, -27, true},
      {"1.50000000000000000000", "150000000000000000000", -20, -20, true},  // zeros kept
      {"25.75e-3", "2575", -5, -5, true},
      {"1e-400000", "1", -400000, -400000, true},
      {"0x1.8p3", "18", -1, 0, true},  // 0x18 2^(3 - 4)
      {"-0", "", 0, 0, true},
      // Beyond 200 digits, a nonzero one dropped: not taken exactly.
      {std::string("1").append(200, '0').append("1"), std::string("1").append(199, '0'), 2, 2,
       false},
      // Zeros dropped beyond 200 digits only move the point.
      {std::string("1").append(210, '0'), std::string("1").append(199, '0'), 11, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    TextDeviation deviation;
    TextValue exact;
    (void)converted(c.text, deviation, &exact);
    EXPECT_EQ(exact.digits, c.digits);
    EXPECT_EQ(exact.two_power, c.two_power);
    EXPECT_EQ(exact.five_power, c.five_power);
    EXPECT_EQ(exact.complete, c.complete);
    EXPECT_EQ(exact.negative, c.text.starts_with('-'));
    EXPECT_EQ(exact.base, c.text.find("0x") == std::string::npos ? 10 : 16);
  }
}

}  // namespace
