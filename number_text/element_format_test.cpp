// Tests of the element layout against printf.
#include "element_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "glibc_reference.h"

namespace {

std::string formatted(float value) {
  char field[kElementFieldMax];
  return {field, format_element(value, field)};
}

// printf's text, but for a NaN that of the NaN without sign.
std::string with_printf(float value) {
  char field[kElementFieldMax + 16];
  const double wide =
      std::isnan(value) ? std::fabs(static_cast<double>(value)) : static_cast<double>(value);
  const int length = std::snprintf(field, sizeof field, "%10.3f ", wide);
  return {field, static_cast<std::size_t>(length)};
}

TEST(ElementFormatTest, WritesWhatPrintfWrites) {
  SKIP_UNLESS_GLIBC();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> cases = {
      0.0F,
      -0.0F,
      1.0F,
      -1.0F,
      0.6F,
      -0.7F,
      5.0F,
      1e-8F,
      -1.5e-8F,
      // Exact halfway cases at the fourth decimal: ties go to even.
      0.0625F,
      0.1875F,
      -0.0625F,
      1.0005F,
      2.5e-4F,
      7.5e-4F,
      // Fields wider than ten characters.
      1e7F,
      -12345678.0F,
      1099511627775.0F,
      1099511627776.0F,
      3.4028235e38F,
      -3.4028235e38F,
      // Subnormals, infinities and NaNs.
      1e-45F,
      -1e-40F,
      inf,
      -inf,
      std::numeric_limits<float>::quiet_NaN(),
      -std::numeric_limits<float>::quiet_NaN(),
  };
  for (const float value : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(formatted(value), with_printf(value));
  }
}

TEST(ElementFormatTest, WritesTheSameTextOnEveryCLibrary) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<float, std::string>> cases = {
      {0.6F, "     0.600 "},
      {-0.0F, "    -0.000 "},
      {-1.5e-8F, "    -0.000 "},
      // Halfway at the fourth decimal: ties go to even.
      {0.0625F, "     0.062 "},
      {0.1875F, "     0.188 "},
      {12345678.0F, "12345678.000 "},
      // From 2^40 up, where every float is an integer, and the largest.
      {1099511627776.0F, "1099511627776.000 "},
      {-3.4028235e38F, "-340282346638528859811704183484516925440.000 "},
      {1e30F, "1000000015047466219876688855040.000 "},
      {inf, "       inf "},
      {-inf, "      -inf "},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(formatted(value), expected);
  }
}

TEST(ElementFormatTest, WritesEveryNaNWithoutSign) {
  EXPECT_EQ(formatted(-std::numeric_limits<float>::quiet_NaN()), "       nan ");
  EXPECT_EQ(formatted(std::bit_cast<float>(0xFFC00001U)), "       nan ");
}

TEST(ElementFormatTest, WritesWhatPrintfWritesForRandomBitPatterns) {
  SKIP_UNLESS_GLIBC();
  std::mt19937 generator(3);
  std::uniform_int_distribution<std::uint32_t> any_bits;
  // Exponents from 2^-40 to 2^44, where rounding and widening happen.
  std::uniform_int_distribution<std::uint32_t> near_one(87U << 23, 171U << 23);
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t bits = i % 2 == 0
                                   ? any_bits(generator)
                                   : near_one(generator) | (any_bits(generator) & 0x80000000U);
    const float value = std::bit_cast<float>(bits);
    ASSERT_EQ(formatted(value), with_printf(value)) << std::hex << "bits 0x" << bits;
  }
}

}  // namespace
