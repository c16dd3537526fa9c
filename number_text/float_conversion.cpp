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

int digit_value(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Returns x * 2^power, rounded once where it falls below double's normal
// range (as C's scalbn; not it, which would load the maths library).
double scaled_by_two(double x, int power) {
  if (power > 1023) {
    x *= 0x1p1023;
    power -= 1023;
    if (power > 1023) {
      x *= 0x1p1023;
      power = std::min(power - 1023, 1023);
    }
  } else if (power < -1022) {
    // Steps that keep x normal, so that only the last one rounds.
    x *= 0x1p-969;  // 2^-1022 * 2^53
    power += 969;
    if (power < -1022) {
      x *= 0x1p-969;
      power = std::max(power + 969, -1022);
    }
  }
  return x * std::bit_cast<double>(static_cast<std::uint64_t>(0x3FF + power) << 52);
}

// A nonnegative integer of up to kLimbs 32-bit limbs, least significant
// first: just what the exact remainder of a decimal below needs. An
// operation whose result would not fit sets `overflowed`.
class BigInteger {
 public:
  static constexpr int kLimbs = 40;

  explicit BigInteger(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    used_ = 2;
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < used_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    push(carry);
  }

  void shift_left(std::int64_t bits) {
    if (bits < 0 || bits > std::int64_t{32} * kLimbs) {
      overflowed = true;
      return;
    }
    for (; bits >= 32; bits -= 32) {
      multiply_by_limb_base();
    }
    if (bits > 0) {
      std::uint64_t carry = 0;
      for (int i = 0; i < used_; ++i) {
        const std::uint64_t shifted = (std::uint64_t{limbs_[i]} << bits) | carry;
        limbs_[i] = static_cast<std::uint32_t>(shifted);
        carry = shifted >> 32;
      }
      push(carry);
    }
  }

  // Returns this minus `other` as a double, rounded with a relative error
  // below 2^-52: the high 64 bits of the magnitude, rounded once.
  double minus(const BigInteger& other) const {
    const bool negative = less_than(other);
    const BigInteger& larger = negative ? other : *this;
    const BigInteger& smaller = negative ? *this : other;
    std::uint32_t difference[kLimbs] = {};
    std::int64_t borrow = 0;
    const int used = larger.used_ > smaller.used_ ? larger.used_ : smaller.used_;
    for (int i = 0; i < used; ++i) {
      const std::int64_t value =
          std::int64_t{larger.limbs_[i]} - std::int64_t{smaller.limbs_[i]} - borrow;
      borrow = value < 0 ? 1 : 0;
      difference[i] = static_cast<std::uint32_t>(value + (borrow << 32));
    }
    double result = 0.0;
    for (int i = used - 1; i >= 0; --i) {
      if (difference[i] != 0) {
        // The three highest limbs: 64 bits at least below the top.
        const double middle = i > 0 ? static_cast<double>(difference[i - 1]) : 0.0;
        const double low = i > 1 ? static_cast<double>(difference[i - 2]) : 0.0;
        const double top = static_cast<double>(difference[i]) * 0x1p64 + (middle * 0x1p32 + low);
        result = scaled_by_two(top, 32 * (i - 2));
        break;
      }
    }
    return negative ? -result : result;
  }

  bool overflowed = false;

 private:
  void push(std::uint64_t carry) {
    if (carry == 0) {
      return;
    }
    if (used_ == kLimbs) {
      overflowed = true;
      return;
    }
    limbs_[used_++] = static_cast<std::uint32_t>(carry);
  }

  void multiply_by_limb_base() {
    if (used_ == kLimbs) {
      overflowed = true;
      return;
    }
    for (int i = used_; i > 0; --i) {
      limbs_[i] = limbs_[i - 1];
    }
    limbs_[0] = 0;
    ++used_;
  }

  bool less_than(const BigInteger& other) const {
    for (int i = (used_ > other.used_ ? used_ : other.used_) - 1; i >= 0; --i) {
      if (limbs_[i] != other.limbs_[i]) {
        return limbs_[i] < other.limbs_[i];
      }
    }
    return false;
  }

  std::uint32_t limbs_[kLimbs] = {};
  int used_ = 0;
};

// Sets `remainder` to digits * 10^power - wide, for `wide` the double of that
// decimal's magnitude, rounded, and `error` to a bound of how far it is off;
// false, leaving both, where the integers would be too long.
bool remainder_after_double(std::uint64_t digits, std::int64_t power, double wide,
                            double& remainder, double& error) {
  if (power < -120 || power > 60 || !(wide > 0.0)) {
    return false;
  }
  // wide = whole * 2^shift, whole an integer below 2^53, from its bits.
  const auto bits = std::bit_cast<std::uint64_t>(wide);
  const auto biased = static_cast<std::int64_t>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t whole = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const std::int64_t shift = biased == 0 ? -1074 : biased - 1075;
  BigInteger text(digits);
  BigInteger binary(whole);
  double scale = 1.0;  // what the integers' difference is divided by
  std::int64_t two_power = 0;
  if (power >= 0) {
    // digits 5^p 2^p - whole 2^shift, over 2^low.
    for (std::int64_t i = 0; i < power; ++i) {
      text.multiply(5);
    }
    two_power = std::min(power, shift);
    text.shift_left(power - two_power);
    binary.shift_left(shift - two_power);
  } else {
    // (digits - whole 5^-p 2^(shift-p)) / (5^-p 2^-p), with the twos moved
    // to whichever side keeps them whole.
    const std::int64_t fifths = -power;
    for (std::int64_t i = 0; i < fifths; ++i) {
      binary.multiply(5);
      scale *= 5.0;  // exact up to 5^22, else rounded once more
    }
    const std::int64_t rest = shift + fifths;
    text.shift_left(rest < 0 ? -rest : 0);
    binary.shift_left(rest > 0 ? rest : 0);
    two_power = rest < 0 ? shift : -fifths;
  }
  if (text.overflowed || binary.overflowed) {
    return false;
  }
  // Each of the conversion, the power of five and the division is off by a
  // relative 2^-52 at most; the scaling by 2^two_power is exact unless the
  // result is below double's normal range.
  const double quotient = text.minus(binary) / scale;
  remainder = scaled_by_two(quotient, static_cast<int>(two_power));
  error = std::fabs(remainder) * 0x1p-49 + 0x1p-1074;
  return true;
}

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
    deviation = deviation_of(wide, stored, exponent);
  }
  if (negative) {
    deviation.difference = -deviation.difference;
    deviation.decimal.negative = true;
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
TextDeviation Mantissa::deviation_of(double wide, float stored, std::int64_t exponent) const {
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
  RefinableDecimal& decimal = deviation.decimal;
  decimal.refinable = base_ == 10 && !sticky_ && kept_ <= kLeadingKept;
  if (decimal.refinable) {
    decimal.digits = leading_;
    // Far beyond the powers the refinement takes, clamped to fit.
    decimal.power = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(exponent + scale_, -kExponentLimit, kExponentLimit));
  }
  return deviation;
}

bool refined_difference(const RefinableDecimal& decimal, double wide, double& low, double& error) {
  if (!decimal.refinable ||
      !remainder_after_double(decimal.digits, decimal.power, wide, low, error)) {
    return false;
  }
  low = decimal.negative ? -low : low;
  return true;
}

RefinableDecimal refinable_decimal(std::string_view text) {
  RefinableDecimal decimal;
  std::size_t at = 0;
  decimal.negative = at < text.size() && text[at] == '-';
  at += at < text.size() && (text[at] == '-' || text[at] == '+') ? 1U : 0U;
  // Digits as Mantissa::add_digit keeps them.
  int kept = 0;
  std::int64_t scale = 0;
  bool in_fraction = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !in_fraction) {
      in_fraction = true;
    } else if (c >= '0' && c <= '9') {
      if (kept > 0 || c != '0') {
        decimal.digits = kept < 19 ? decimal.digits * 10 + static_cast<std::uint64_t>(c - '0') : 0;
        ++kept;
      }
      scale -= in_fraction ? 1 : 0;
    } else {
      break;
    }
  }
  std::int64_t exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    const bool negative = at < text.size() && text[at] == '-';
    at += at < text.size() && (text[at] == '-' || text[at] == '+') ? 1U : 0U;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      exponent = add_exponent_digit(exponent, text[at] - '0');
    }
    exponent = negative ? -exponent : exponent;
  }
  // A hexadecimal number stops at its x; a word at its first letter.
  decimal.refinable = kept > 0 && kept <= 19 && at == text.size();
  decimal.power = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(exponent + scale, -kExponentLimit, kExponentLimit));
  return decimal;
}
