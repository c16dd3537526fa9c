#include "element_format.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFieldWidth = 10;

// Returns |value| in thousandths, rounded to nearest with ties to even, as
// printf rounds the exact binary value. `mantissa` * 2^`exponent` is the
// magnitude, with mantissa < 2^24 and exponent < 17.
std::uint64_t rounded_thousandths(std::uint32_t mantissa, int exponent) {
  const std::uint64_t scaled = std::uint64_t{mantissa} * 1000;  // < 2^34
  if (exponent >= 0) {
    return scaled << exponent;
  }
  const int shift = -exponent;
  if (shift > 34) {
    return 0;  // below half a thousandth
  }
  const std::uint64_t quotient = scaled >> shift;
  const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const bool round_up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return quotient + (round_up ? 1 : 0);
}

}  // namespace

std::size_t format_element(float value, char* field) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const auto biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  // Infinities, NaNs and magnitudes from 2^40 up are rare: printf does them.
  // The sign of a NaN means nothing and depends on the compiler's choice of
  // operands, so every NaN is written as "nan".
  if (biased_exponent >= 127 + 40) {
    const double wide =
        std::isnan(value) ? std::fabs(static_cast<double>(value)) : static_cast<double>(value);
    const int length = std::snprintf(field, kElementFieldMax, "%10.3f ", wide);
    return static_cast<std::size_t>(length);
  }
  std::uint32_t mantissa = bits & 0x7FFFFF;
  int exponent = -149;  // subnormal
  if (biased_exponent != 0) {
    mantissa |= 0x800000;
    exponent = biased_exponent - 150;
  }
  std::uint64_t thousandths = rounded_thousandths(mantissa, exponent);

  // Digits from the right: three decimals, the point, the integer part.
  char digits[32];
  char* start = digits + sizeof digits;
  for (int i = 0; i < 3; ++i) {
    *--start = static_cast<char>('0' + thousandths % 10);
    thousandths /= 10;
  }
  *--start = '.';
  do {
    *--start = static_cast<char>('0' + thousandths % 10);
    thousandths /= 10;
  } while (thousandths != 0);
  if (negative) {
    *--start = '-';
  }
  const auto length = static_cast<std::size_t>(digits + sizeof digits - start);
  const std::size_t padding = length < kFieldWidth ? kFieldWidth - length : 0;
  std::memset(field, ' ', padding);
  std::memcpy(field + padding, start, length);
  field[padding + length] = ' ';
  return padding + length + 1;
}
