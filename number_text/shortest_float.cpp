// The shortest text that reads back as a float.
#include "shortest_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Significant digits and the power of ten that scales them: digits * 10^scale.
struct Decimal {
  std::int64_t digits;
  int scale;
};

// Whether `decimal` reads back as `value`, as the reader's own conversion
// (strtof) rounds it.
bool reads_back(Decimal decimal, float value) {
  char text[40];
  char* end = std::to_chars(text, text + 20, decimal.digits).ptr;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text - 1, decimal.scale).ptr;
  *end = '\0';
  return std::strtof(text, nullptr) == value;
}

// Returns `value` * 10^`shift`. Powers of ten up to 10^22 are exact in
// double, so where the result is too, the one rounding gives it exactly:
// a float that lies halfway between two candidates is seen to.
double times_power_of_ten(double value, int shift) {
  for (; shift > 22; shift -= 22) {
    value *= 1e22;
  }
  for (; shift < -22; shift += 22) {
    value /= 1e22;
  }
  double power = 1.0;
  for (int i = 0; i < shift || i < -shift; ++i) {
    power *= 10.0;
  }
  return shift >= 0 ? value * power : value / power;
}

// Returns the decimal of the fewest digits that reads back as `magnitude`
// (finite, positive), the nearest of them to it, the even one of two as
// near. For each count of digits the candidates are the two such decimals
// around it, as double arithmetic finds them, and their outer neighbours, so
// that an error in the last places of that arithmetic cannot lose the right
// one; nine digits always read back. No function of the maths library is
// needed.
Decimal shortest_decimal(float magnitude) {
  const auto wide = static_cast<double>(magnitude);
  // The power of ten of the leading digit.
  int leading = 0;
  while (times_power_of_ten(wide, -leading) < 1.0) {
    --leading;
  }
  while (times_power_of_ten(wide, -leading - 1) >= 1.0) {
    ++leading;
  }
  for (int count = 1;; ++count) {
    const int scale = leading - count + 1;
    const double scaled = times_power_of_ten(wide, -scale);
    const auto below = static_cast<std::int64_t>(scaled);  // scaled >= 1
    Decimal best{0, scale};
    double best_distance = 0.0;
    for (const std::int64_t digits : {below - 1, below, below + 1, below + 2}) {
      const double distance = std::fabs(static_cast<double>(digits) - scaled);
      const bool nearer = best.digits == 0 || distance < best_distance ||
                          (distance == best_distance && digits % 2 == 0);
      if (digits > 0 && nearer && reads_back({digits, scale}, magnitude)) {
        best.digits = digits;
        best_distance = distance;
      }
    }
    if (best.digits != 0) {
      for (; best.digits % 10 == 0; best.digits /= 10) {
        ++best.scale;
      }
      return best;
    }
  }
}

// Writes `digits` * 10^`scale` in fixed notation: "25000", "1.5", "0.001".
char* write_fixed(Decimal decimal, char* out) {
  char digits[20];
  char* const end = std::to_chars(digits, digits + sizeof digits, decimal.digits).ptr;
  const auto count = static_cast<int>(end - digits);
  if (decimal.scale >= 0) {
    out = std::copy(digits, end, out);
    return std::fill_n(out, decimal.scale, '0');
  }
  const int point = count + decimal.scale;  // digits before the point
  if (point <= 0) {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -point, '0');
    return std::copy(digits, end, out);
  }
  out = std::copy(digits, digits + point, out);
  *out++ = '.';
  return std::copy(digits + point, end, out);
}

// Writes `digits` * 10^`scale` in scientific notation: "1e+10", "1.5e-07".
char* write_scientific(Decimal decimal, char* out) {
  char digits[20];
  char* const end = std::to_chars(digits, digits + sizeof digits, decimal.digits).ptr;
  const auto count = static_cast<int>(end - digits);
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    out = std::copy(digits + 1, end, out);
  }
  const int exponent = decimal.scale + count - 1;
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  if (std::abs(exponent) < 10) {
    *out++ = '0';
  }
  return std::to_chars(out, out + 3, std::abs(exponent)).ptr;
}

}  // namespace

std::size_t format_shortest(float value, char* text) {
  char* out = text;
  if (std::signbit(value)) {
    *out++ = '-';
  }
  const float magnitude = std::fabs(value);
  std::string_view word;
  if (std::isnan(value)) {
    word = "nan";
  } else if (std::isinf(value)) {
    word = "inf";
  } else if (magnitude == 0.0F) {
    word = "0";
  }
  if (!word.empty()) {
    return static_cast<std::size_t>(std::copy(word.begin(), word.end(), out) - text);
  }
  const Decimal decimal = shortest_decimal(magnitude);
  char fixed[64];
  char scientific[kShortestFloatMax];
  // Fixed notation that would end in zeros shows the integer the float
  // holds instead: as many characters, and exact. Where fixed notation can
  // be the shorter one, that integer is below 10^15, so it fits.
  const Decimal in_fixed = decimal.scale > 0 && magnitude < 1e15F
                               ? Decimal{static_cast<std::int64_t>(magnitude), 0}
                               : decimal;
  const auto fixed_length = static_cast<std::size_t>(write_fixed(in_fixed, fixed) - fixed);
  const auto scientific_length =
      static_cast<std::size_t>(write_scientific(decimal, scientific) - scientific);
  // The shorter notation, fixed where they are as long.
  const std::string_view chosen = fixed_length <= scientific_length
                                      ? std::string_view(fixed, fixed_length)
                                      : std::string_view(scientific, scientific_length);
  return static_cast<std::size_t>(std::copy(chosen.begin(), chosen.end(), out) - text);
}

std::size_t format_plain(float value, char* text) {
  if (std::isnan(value)) {
    constexpr std::string_view kNan = "nan";
    return static_cast<std::size_t>(std::copy(kNan.begin(), kNan.end(), text) - text);
  }
  const float magnitude = std::fabs(value);
  if (std::isinf(value) || magnitude == 0.0F) {
    return format_shortest(value, text);
  }
  char* out = text;
  if (std::signbit(value)) {
    *out++ = '-';
  }
  const Decimal decimal = shortest_decimal(magnitude);
  char digits[20];
  const auto count =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, decimal.digits).ptr - digits);
  const int exponent = decimal.scale + count - 1;
  out =
      exponent >= -7 && exponent < 21 ? write_fixed(decimal, out) : write_scientific(decimal, out);
  return static_cast<std::size_t>(out - text);
}
