// Scanned digits to float, and how far the text is from the float.
#include "float_conversion.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Short decimals are converted with one float multiplication or division,
// which rounds correctly only if it is evaluated in float.
static_assert(FLT_EVAL_METHOD == 0, "floating-point expressions must be evaluated in their type");

namespace {

constexpr std::int64_t kExponentLimit = 100000;
constexpr std::uint64_t kFloatOddLimit = std::uint64_t{1} << 24;

}  // namespace

float Mantissa::value(bool negative, std::int64_t exponent, TextDeviation& deviation) const {
  deviation = {};
  if (kept_ == 0) {
    return negative ? -0.0F : 0.0F;
  }
  float stored = 0.0F;
  double wide = 0.0;  // the text's value rounded to double
  bool exact = false;
  if (base_ == 10 && short_decimal(exponent, stored, wide, exact)) {
    // Told by short_decimal.
  } else {
    converted(exponent, stored, wide);
    exact = is_exact_float(exponent);
  }
  if (!exact) {
    deviation = deviation_of(wide, stored);
  }
  if (negative) {
    deviation.difference = -deviation.difference;
    return -stored;
  }
  return stored;
}

// The common case: at most 7 digits and a power of ten up to 10^10 are
// exact floats, so one float multiplication or division rounds their
// product or quotient correctly, and one in double the double nearest.
// Whether the float is exactly the text is told in double too: the float
// times 10^-power, or the digits times 10^power, has at most 24 + 24 bits
// (5^10 < 2^24), so it is exact, and equal to the digits, or to the
// double, just where the text is the float. Returns false when the number
// is not so short.
bool Mantissa::short_decimal(std::int64_t exponent, float& stored, double& wide,
                             bool& exact) const {
  static constexpr float kPowersOfTen[] = {1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F,
                                           1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
  const std::int64_t power = exponent + scale_;
  if (kept_ > 7 || sticky_ || power < -10 || power > 10) {
    return false;
  }
  const auto exact_digits = static_cast<float>(leading_);
  const auto ten_power = static_cast<double>(kPowersOfTen[power >= 0 ? power : -power]);
  if (power >= 0) {
    stored = exact_digits * kPowersOfTen[power];
    wide = static_cast<double>(exact_digits) * ten_power;
    exact = wide == static_cast<double>(stored);
  } else {
    stored = exact_digits / kPowersOfTen[-power];
    wide = static_cast<double>(exact_digits) / ten_power;
    exact = static_cast<double>(stored) * ten_power == static_cast<double>(exact_digits);
  }
  return true;
}

// Converts any other number with strtof, and strtod for its double, both
// correctly rounded where the program is built (glibc; MinGW-w64's own).
void Mantissa::converted(std::int64_t exponent, float& stored, double& wide) const {
  // Text of the form DIGITSeN or 0xHEXpN: the program never leaves the
  // "C" locale.
  char text[kMaxKept + 32];
  char* end = text;
  const bool hex = base_ == 16;
  if (hex) {
    *end++ = '0';
    *end++ = 'x';
  }
  end = std::copy(digits_, digits_ + kept_, end);
  std::int64_t scale = scale_;
  if (sticky_) {
    *end++ = '1';
    --scale;
  }
  std::int64_t total = exponent + (hex ? 4 * scale : scale);
  // Far beyond these the result is 0 or infinity whatever the digits.
  total = std::clamp<std::int64_t>(total, -kExponentLimit, kExponentLimit);
  *end++ = hex ? 'p' : 'e';
  end = std::to_chars(end, text + sizeof text - 1, total).ptr;
  *end = '\0';
  stored = std::strtof(text, nullptr);
  wide = std::strtod(text, nullptr);
}

// Returns whether the text's value is exactly a float, from its digits:
// M times 10^E or 2^E, trailing zeros stripped, must be odd * 2^e with
// odd below 2^24 and within the float's range. A number too long to tell
// counts as inexact, which only makes a bound larger.
bool Mantissa::is_exact_float(std::int64_t exponent) const {
  const bool hex = base_ == 16;
  int kept = kept_;
  std::int64_t power = exponent + (hex ? 4 * scale_ : scale_);
  while (kept > 0 && digits_[kept - 1] == '0') {
    --kept;
    power += hex ? 4 : 1;
  }
  if (sticky_ || kept > (hex ? 15 : 19)) {
    return false;
  }
  std::uint64_t odd = 0;
  for (int i = 0; i < kept; ++i) {
    odd = odd * static_cast<std::uint64_t>(base_) +
          static_cast<std::uint64_t>(digit_value(digits_[i]));
  }
  // 10^power is 5^power * 2^power: the twos join the binary exponent.
  std::int64_t two_power = power;
  for (; odd % 2 == 0; odd /= 2) {
    ++two_power;
  }
  if (!hex && power >= 0) {
    if (power > 10 || odd >= kFloatOddLimit) {
      return false;  // 5^11 alone exceeds 2^24
    }
    for (std::int64_t i = 0; i < power; ++i) {
      odd *= 5;
    }
  }
  for (std::int64_t i = power; !hex && i < 0; ++i) {
    if (odd % 5 != 0) {
      return false;  // a fraction with a factor 5 below: no binary number
    }
    odd /= 5;
  }
  return odd < kFloatOddLimit && two_power >= -149 &&
         two_power + static_cast<std::int64_t>(std::bit_width(odd)) <= 128;
}

// The deviation of a text whose value `wide` rounds to double, from the
// float `stored`, both of the text's magnitude.
TextDeviation Mantissa::deviation_of(double wide, float stored) const {
  TextDeviation deviation;
  deviation.exact = false;
  if (std::isinf(stored)) {
    deviation.beyond_range = true;  // a finite text too large for a float
    return deviation;
  }
  deviation.stored_as_zero = stored == 0.0F;
  // Both are roundings of the same value, one to 24 bits and one to 53,
  // so their difference is exact in double; the double is off from the
  // text by half a unit in its last place, or a whole one where digits
  // beyond those kept were summed up as a final 1, plus what a result
  // below the normal range loses.
  deviation.difference = wide - static_cast<double>(stored);
  const double relative = sticky_ ? 0x1p-52 : 0x1p-53;
  deviation.difference_error = std::fabs(wide) * relative + 0x1p-1074;
  return deviation;
}

TextValue Mantissa::exact_value(bool negative, std::int64_t exponent) const {
  TextValue value;
  value.digits = std::string_view(digits_, static_cast<std::size_t>(kept_));
  value.base = base_;
  value.negative = negative;
  value.complete = !sticky_;
  // The exponent saturates at 2^58 and the scale counts characters: the
  // sum cannot overflow.
  const std::int64_t power = exponent + (base_ == 16 ? 4 * scale_ : scale_);
  value.two_power = power;
  value.five_power = base_ == 16 ? 0 : power;
  return value;
}
