// Tests of the shortest float texts against std::to_chars.
#include "shortest_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string shortest(float value) {
  char text[kShortestFloatMax];
  return {text, format_shortest(value, text)};
}

// The reference: the C++ library's shortest round-trip form, except for
// NaNs, which libraries write differently ("nan(ind)", "nan(snan)") and the
// program writes as "nan" with its sign.
std::string with_to_chars(float value) {
  if (std::isnan(value)) {
    return std::signbit(value) ? "-nan" : "nan";
  }
  char text[64];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

TEST(ShortestFloatTest, WritesWhatToCharsWrites) {
  using limits = std::numeric_limits<float>;
  const std::vector<float> cases = {0.0F, -0.0F, 1.0F, -1.5F, 0.1F, 1.0F / 3.0F, 25000.0F,
                                    // Fixed notation gives way to scientific where that is shorter.
                                    1e10F, 123456792.0F, 1e-5F, 1.5e-7F,
                                    // The ends of the range, subnormals included.
                                    limits::max(), limits::min(), limits::denorm_min(), 1e-39F,
                                    // Powers of two and ten, where the digit count changes.
                                    16777216.0F, 1024.0F, 1e-3F, 9.999999e9F, limits::infinity(),
                                    -limits::infinity(), limits::quiet_NaN(), -limits::quiet_NaN()};
  for (const float value : cases) {
    SCOPED_TRACE(with_to_chars(value));
    EXPECT_EQ(shortest(value), with_to_chars(value));
  }
  // Random bit patterns cover every exponent.
  std::mt19937 generator(17);
  for (int i = 0; i < 300000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(generator()));
    ASSERT_EQ(shortest(value), with_to_chars(value))
        << std::hex << std::bit_cast<std::uint32_t>(value);
  }
}

}  // namespace
