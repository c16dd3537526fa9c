// Thousandths: those an element prints, and the one writer of fixed decimals.
#include "thousandths.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kLargest = 1e11;

}  // namespace

std::optional<std::int64_t> printed_thousandths(float value) {
  if (!(std::fabs(value) < static_cast<float>(kLargest))) {
    return std::nullopt;
  }
  // A float times 1000 is exact in double (24 + 10 bits), and below 2^51
  // the sum with 1.5 * 2^52 rounds it to the nearest integer, ties to even,
  // as "%10.3f" rounds the float's exact value. (Not llround, which would
  // load the maths library.)
  const double scaled = static_cast<double>(value) * 1000.0;
  return static_cast<std::int64_t>((scaled + 0x1.8p52) - 0x1.8p52);
}

std::size_t three_decimals_length(std::string_view magnitude, bool negative) {
  // A sign, at least one digit before the point, the point, three after.
  return (negative ? 1 : 0) + (magnitude.size() < 4 ? 4 : magnitude.size()) + 1;
}

std::size_t write_three_decimals(std::string_view magnitude, bool negative, char* text) {
  char* out = text;
  if (negative) {
    *out++ = '-';
  }
  const std::size_t padded = magnitude.size() < 4 ? 4 : magnitude.size();
  const std::size_t zeros = padded - magnitude.size();
  for (std::size_t k = 0; k < padded; ++k) {
    if (k == padded - 3) {
      *out++ = '.';
    }
    *out++ = k < zeros ? '0' : magnitude[k - zeros];
  }
  return static_cast<std::size_t>(out - text);
}

std::size_t write_boundary(std::string_view magnitude, bool negative, char* text) {
  const std::size_t length = write_three_decimals(magnitude, negative, text);
  text[length] = '5';
  return length + 1;
}

namespace {

// The decimal digits of |value|, into `digits`.
std::string_view magnitude_digits(std::int64_t value, char (&digits)[kThousandthsTextMax]) {
  const auto magnitude =
      static_cast<std::uint64_t>(value < 0 ? -(value + 1) : value) + (value < 0 ? 1U : 0U);
  const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  return {digits, static_cast<std::size_t>(end - digits)};
}

}  // namespace

std::size_t format_thousandths(std::int64_t thousandths, char* text) {
  char digits[kThousandthsTextMax];
  return write_three_decimals(magnitude_digits(thousandths, digits), thousandths < 0, text);
}

std::size_t format_boundary(std::int64_t thousandths, char* text) {
  // Below 0 the boundary's magnitude is that of the neighbour nearer 0.
  char digits[kThousandthsTextMax];
  const std::int64_t lower = thousandths < 0 ? -(thousandths + 1) : thousandths;
  return write_boundary(magnitude_digits(lower, digits), thousandths < 0, text);
}
