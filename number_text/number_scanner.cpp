#include "number_scanner.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

// Short decimals are converted with one float multiplication or division,
// which rounds correctly only if it is evaluated in float.
static_assert(FLT_EVAL_METHOD == 0, "floating-point expressions must be evaluated in their type");

namespace {

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(int c) { return c >= '0' && c <= '9'; }
int to_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool is_hex_digit(int c) { return is_digit(c) || (to_lower(c) >= 'a' && to_lower(c) <= 'f'); }
int digit_value(int c) { return is_digit(c) ? c - '0' : to_lower(c) - 'a' + 10; }

// The significant digits of a number's mantissa, kept up to a bound. Beyond
// it, a dropped nonzero digit only matters as "something more", which a
// final 1 stands for; that decides the rounding of a float exactly, since
// the kept digits are far more than a float's halfway points need.
class Mantissa {
 public:
  explicit Mantissa(int base) : base_(base) {}

  void add_digit(int digit, bool in_fraction) {
    if (kept_ == 0 && digit == 0) {  // a leading zero only moves the point
      scale_ -= in_fraction ? 1 : 0;
      return;
    }
    if (kept_ < kMaxKept) {
      digits_[kept_++] = kDigitChars[digit];
      scale_ -= in_fraction ? 1 : 0;
    } else {
      sticky_ = sticky_ || digit != 0;
      scale_ += in_fraction ? 0 : 1;
    }
  }

  // Returns the mantissa times 10^exponent (decimal) or 2^exponent (hex),
  // rounded to float, and tells in `deviation` how the text's own value
  // differs from it.
  float value(bool negative, std::int64_t exponent, TextDeviation& deviation) const {
    deviation = {};
    if (kept_ == 0) {
      return negative ? -0.0F : 0.0F;
    }
    float stored = 0.0F;
    double wide = 0.0;  // the text's value rounded to double
    if (base_ != 10 || !short_decimal(exponent, stored, wide)) {
      converted(exponent, stored, wide);
    }
    if (!is_exact_float(exponent)) {
      deviation = deviation_of(wide, stored);
    }
    if (negative) {
      deviation.difference = -deviation.difference;
      return -stored;
    }
    return stored;
  }

 private:
  static constexpr int kMaxKept = 200;
  static constexpr std::int64_t kExponentLimit = 100000;
  static constexpr const char* kDigitChars = "0123456789abcdef";
  static constexpr std::uint64_t kFloatOddLimit = std::uint64_t{1} << 24;

  // The common case: at most 7 digits and a power of ten up to 10^10 are
  // exact floats, so one float multiplication or division rounds their
  // product or quotient correctly, and one in double the double nearest.
  // Returns false when the number is not so.
  bool short_decimal(std::int64_t exponent, float& stored, double& wide) const {
    static constexpr float kPowersOfTen[] = {1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F,
                                             1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
    const std::int64_t power = exponent + scale_;
    if (kept_ > 7 || sticky_ || power < -10 || power > 10) {
      return false;
    }
    std::int32_t digits = 0;
    for (int i = 0; i < kept_; ++i) {
      digits = digits * 10 + (digits_[i] - '0');
    }
    const auto exact = static_cast<float>(digits);
    const auto ten_power = static_cast<double>(kPowersOfTen[power >= 0 ? power : -power]);
    stored = power >= 0 ? exact * kPowersOfTen[power] : exact / kPowersOfTen[-power];
    wide = power >= 0 ? static_cast<double>(exact) * ten_power
                      : static_cast<double>(exact) / ten_power;
    return true;
  }

  // Converts any other number with strtof, and strtod for its double, both
  // correctly rounded where the program is built (glibc; MinGW-w64's own).
  void converted(std::int64_t exponent, float& stored, double& wide) const {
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
  bool is_exact_float(std::int64_t exponent) const {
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
  TextDeviation deviation_of(double wide, float stored) const {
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

  int base_;
  char digits_[kMaxKept];  // only the first kept_ are set
  int kept_ = 0;
  std::int64_t scale_ = 0;  // power of the base that scales the kept digits
  bool sticky_ = false;
};

// Adds a digit to an exponent that saturates far beyond any count of digits
// a mantissa can have in practice (2^56 characters). The exponent alone
// must not saturate lower: a long mantissa shifts the point by its count of
// digits, and only the sum of the two decides the value.
std::int64_t add_exponent_digit(std::int64_t exponent, int digit) {
  constexpr std::int64_t kSaturated = std::int64_t{1} << 58;
  return exponent >= kSaturated ? kSaturated : exponent * 10 + digit;
}

}  // namespace

// Takes the next character, waiting for it if need be, and records it as
// part of the reply. Called for every character, so kept short enough to
// inline.
inline int NumberScanner::next() {
  const int c = reader_.next();
  if (c != EOF) {
    if (taken_.length < static_cast<std::int64_t>(TakenText::kHeadKept)) {
      taken_.head[taken_.length] = static_cast<unsigned char>(c);
    }
    ++taken_.length;
  }
  return c;
}

// Puts back the character that next() has just returned.
void NumberScanner::put_back(int c) {
  if (c != EOF) {
    reader_.put_back(c);
    --taken_.length;
  }
}

// Skips white space and starts a new reply with the first other character.
int NumberScanner::start_reply() {
  int c = reader_.next();
  place_ = {is_space(c) || c == EOF, false};
  while (is_space(c)) {
    c = reader_.next();
  }
  taken_.length = c == EOF ? 0 : 1;
  taken_.head[0] = static_cast<unsigned char>(c);
  return c;
}

Reply NumberScanner::finish_reply(bool stored, bool exponent_without_digits) {
  if (stored) {
    // A formatted read looks at the character after a number to see whether
    // the number goes on: so it is waited for, and left unread.
    const int following = next();
    put_back(following);
    if (following != EOF && !is_space(following)) {
      return Reply::kTrailingText;
    }
    return exponent_without_digits ? Reply::kExponentWithoutDigits : Reply::kNumber;
  }
  if (taken_.length == 0 && reader_.at_end()) {
    return reader_.read_error() != 0 ? Reply::kReadError : Reply::kEndOfInput;
  }
  return Reply::kNotANumber;
}

// Matches the letters of `rest` without regard to case; as scanf does, a
// character that does not match is consumed.
bool NumberScanner::match_word(const char* rest) {
  for (; *rest != '\0'; ++rest) {
    const int c = next();
    if (to_lower(c) != *rest) {
      place_.took_space = is_space(c) || c == EOF;
      return false;
    }
  }
  return true;
}

bool NumberScanner::convert_int(int& value) {
  int c = start_reply();
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = next();
  }
  if (!is_digit(c)) {
    put_back(c);
    return false;
  }
  // Accumulates the magnitude, saturating just past the range of int.
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
  std::int64_t magnitude = 0;
  for (; is_digit(c); c = next()) {
    magnitude = std::min(kLimit, magnitude * 10 + (c - '0'));
  }
  put_back(c);
  const std::int64_t signed_value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
  value = static_cast<int>(std::max<std::int64_t>(signed_value, INT_MIN));
  return true;
}

// Reads the rest of nan, inf or infinity after its first letter `c`. After
// inf, the next character is waited for, as a formatted read waits for it,
// to see whether infinity goes on.
bool NumberScanner::read_word(int c, bool negative, float& value) {
  if (to_lower(c) == 'n') {
    if (!match_word("an")) {
      return false;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    value = negative ? -nan : nan;
    return true;
  }
  if (!match_word("nf")) {
    return false;
  }
  const int following = next();
  if (to_lower(following) == 'i') {
    if (!match_word("nity")) {
      return false;
    }
  } else {
    put_back(following);
  }
  const float inf = std::numeric_limits<float>::infinity();
  value = negative ? -inf : inf;
  return true;
}

namespace {

// The digits of a "%f" number before its exponent, as they were read.
struct MantissaScan {
  bool got_digit = false;  // a digit of the base, or the 0 before a decimal point
  int chars = 0;           // digits and points after the prefix
};

}  // namespace

// Reads a "%f" number stage by stage: sign, word (nan, inf), prefix (0x),
// mantissa, exponent. Stores the value and returns true when the text was a
// number; `exponent_without_digits` says that an exponent letter and sign
// were read with no digit after them, which leaves them out of the value.
bool NumberScanner::convert_float(float& value, bool& exponent_without_digits) {
  // Sign.
  int c = start_reply();
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = next();
  }
  if (c == EOF) {
    return false;
  }

  // Word.
  if (to_lower(c) == 'n' || to_lower(c) == 'i') {
    return read_word(c, negative, value);
  }

  // Prefix: a hexadecimal number starts with 0x; else the 0 is a digit.
  bool hex = false;
  MantissaScan scan;
  if (c == '0') {
    c = next();
    hex = to_lower(c) == 'x';
    scan.got_digit = !hex;
    c = hex ? next() : c;
  }
  const bool leading_zero = scan.got_digit || hex;

  // Mantissa: digits of the base, with at most one point among them.
  Mantissa mantissa(hex ? 16 : 10);
  bool got_dot = false;
  for (;; c = next()) {
    if (hex ? is_hex_digit(c) : is_digit(c)) {
      mantissa.add_digit(digit_value(c), got_dot);
      scan.got_digit = true;
    } else if (c == '.' && !got_dot) {
      got_dot = true;
    } else {
      break;
    }
    ++scan.chars;
  }

  // Exponent: a letter after a digit, an optional sign, decimal digits.
  std::int64_t exponent = 0;
  if (scan.got_digit && to_lower(c) == (hex ? 'p' : 'e')) {
    c = next();
    const bool exponent_negative = c == '-';
    if (c == '-' || c == '+') {
      c = next();
    }
    exponent_without_digits = !is_digit(c);
    for (; is_digit(c); c = next()) {
      exponent = add_exponent_digit(exponent, c - '0');
    }
    exponent = exponent_negative ? -exponent : exponent;
  }
  put_back(c);

  // "0x" alone is no number; otherwise the number needs a digit, and the
  // 0 of the prefix counts as one.
  if ((hex && scan.chars == 0) || (!scan.got_digit && !leading_zero)) {
    return false;
  }
  value = mantissa.value(negative, exponent, deviation_);
  return true;
}

Reply NumberScanner::read_int(int& value) {
  const bool stored = convert_int(value);
  return finish_reply(stored, false);
}

Reply NumberScanner::read_float(float& value) {
  deviation_ = {};
  bool exponent_without_digits = false;
  const bool stored = convert_float(value, exponent_without_digits);
  return finish_reply(stored, exponent_without_digits);
}
