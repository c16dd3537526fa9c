// The layout "%10.3f " of an element, written as printf writes it.
#include "element_format.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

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

// Writes the decimal digits of `value` so that they end just before `end`;
// returns where they start.
char* write_digits(std::uint64_t value, char* end) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

// Writes the digits of the integer `mantissa` * 2^`exponent`, for exponents
// up to 104 (FLT_MAX), before `end`; returns where they start. The value is
// held in 32-bit limbs, least significant first, and divided by 10^9 for
// each group of nine digits.
char* write_big_integer(std::uint32_t mantissa, int exponent, char* end) {
  std::uint32_t limbs[5] = {};
  const std::uint64_t shifted = std::uint64_t{mantissa} << (exponent % 32);
  limbs[exponent / 32] = static_cast<std::uint32_t>(shifted);
  limbs[exponent / 32 + 1] = static_cast<std::uint32_t>(shifted >> 32);
  for (;;) {
    std::uint64_t remainder = 0;
    for (int i = 4; i >= 0; --i) {
      const std::uint64_t part = (remainder << 32) | limbs[i];
      limbs[i] = static_cast<std::uint32_t>(part / 1000000000);
      remainder = part % 1000000000;
    }
    char* group = write_digits(remainder, end);
    if (std::all_of(std::begin(limbs), std::end(limbs), [](std::uint32_t l) { return l == 0; })) {
      return group;
    }
    while (end - group < 9) {  // a group inside the number keeps its zeros
      *--group = '0';
    }
    end = group;
  }
}

// Writes the text of `value` without padding before `end`; returns where it
// starts. Infinities are "inf" and every NaN is "nan", as C libraries that
// follow C99 write them, whatever sign the NaN has.
char* write_number(float value, char* end) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const auto biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7FFFFF;
  char* start = end;
  if (biased_exponent == 0xFF) {
    const std::string_view word = mantissa != 0 ? "nan" : "inf";
    start = std::copy_backward(word.begin(), word.end(), start);
    if (mantissa == 0 && negative) {
      *--start = '-';
    }
    return start;
  }
  int exponent = -149;  // subnormal
  if (biased_exponent != 0) {
    mantissa |= 0x800000;
    exponent = biased_exponent - 150;
  }
  if (exponent < 17) {
    // Three decimals, the point, the integer part.
    std::uint64_t thousandths = rounded_thousandths(mantissa, exponent);
    for (int i = 0; i < 3; ++i) {
      *--start = static_cast<char>('0' + thousandths % 10);
      thousandths /= 10;
    }
    *--start = '.';
    start = write_digits(thousandths, start);
  } else {
    // From 2^40 up every float is an integer.
    const std::string_view decimals = ".000";
    start = std::copy_backward(decimals.begin(), decimals.end(), start);
    start = write_big_integer(mantissa, exponent, start);
  }
  if (negative) {
    *--start = '-';
  }
  return start;
}

}  // namespace

std::size_t format_element(float value, char* field) {
  char text[kElementFieldMax];
  char* const end = text + sizeof text;
  // Spaces before the number, so that a text of up to ten characters is
  // already padded: then the field is the last ten, moved at once.
  std::memset(end - kFieldWidth, ' ', kFieldWidth);
  const char* start = write_number(value, end);
  const auto length = static_cast<std::size_t>(end - start);
  if (length <= kFieldWidth) {
    std::memcpy(field, end - kFieldWidth, kFieldWidth);
    field[kFieldWidth] = ' ';
    return kFieldWidth + 1;
  }
  std::memcpy(field, start, length);
  field[length] = ' ';
  return length + 1;
}
