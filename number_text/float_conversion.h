// Scanned digits to float, the text's deviation and its exact value.
#ifndef MATINV_NUMBER_TEXT_FLOAT_CONVERSION_H
#define MATINV_NUMBER_TEXT_FLOAT_CONVERSION_H

#include <cstdint>
#include <string_view>

// The exact value of a number's text, from the digits its conversion
// read: (-1)^negative m 2^two_power 5^five_power, m the integer whose
// digits in `base` (10 or 16) are `digits` ('0'-'9', 'a'-'f'; none for 0).
// Only where `complete`: a text with more significant digits than are
// kept has lost some.
// The value of a digit as a text value keeps it: '0'-'9', then 'a'-'f'.
inline int digit_value(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

struct TextValue {
  std::string_view digits;
  int base = 10;
  std::int64_t two_power = 0;
  std::int64_t five_power = 0;
  bool negative = false;
  bool complete = true;
};

// How far the number one text denotes is from the float it was stored as.
struct TextDeviation {
  bool exact = true;  // the text denotes exactly the value stored
  // Inexact texts only:
  bool beyond_range = false;    // finite, but beyond float's range: stored as an infinity
  bool stored_as_zero = false;  // not 0, but below float's range: stored as 0
  // The text's value minus the value stored, in double, and a bound of how
  // far that double is from the exact difference. 0 where `exact`.
  double difference = 0.0;
  double difference_error = 0.0;
};

// Adds a digit to an exponent that saturates far beyond any count of digits
// a mantissa can have in practice (2^56 characters). The exponent alone
// must not saturate lower: a long mantissa shifts the point by its count of
// digits, and only the sum of the two decides the value.
inline std::int64_t add_exponent_digit(std::int64_t exponent, int digit) {
  constexpr std::int64_t kSaturated = std::int64_t{1} << 58;
  return exponent >= kSaturated ? kSaturated : exponent * 10 + digit;
}

// The significant digits of a number's mantissa, decimal or hexadecimal, as
// a scanner meets them, and their conversion to float with the proof of how
// far the text is from the float. Digits are kept up to a bound; beyond it,
// a dropped nonzero digit only matters as "something more", which a final 1
// stands for. That decides the rounding of a float exactly, since the kept
// digits are far more than a float's halfway points need.
class Mantissa {
 public:
  // The significant digits kept; a text with more is not taken exactly.
  static constexpr int kMaxKept = 200;

  explicit Mantissa(int base) : base_(base) {}

  // Forgets the digits, for a number in `base`.
  void reset(int base) {
    base_ = base;
    kept_ = 0;
    leading_ = 0;
    scale_ = 0;
    sticky_ = false;
  }

  // Adds the next digit (0 ... base-1), which stands after the point when
  // `in_fraction`.
  void add_digit(int digit, bool in_fraction) {
    if (kept_ == 0 && digit == 0) {  // a leading zero only moves the point
      scale_ -= in_fraction ? 1 : 0;
      return;
    }
    if (kept_ < kMaxKept) {
      if (kept_ < kLeadingKept) {
        leading_ = leading_ * static_cast<std::uint64_t>(base_) + static_cast<std::uint64_t>(digit);
      }
      digits_[kept_++] = kDigitChars[digit];
      scale_ -= in_fraction ? 1 : 0;
    } else {
      sticky_ = sticky_ || digit != 0;
      scale_ += in_fraction ? 0 : 1;
    }
  }

  // Returns the mantissa times 10^exponent (decimal) or 2^exponent (hex),
  // negated if `negative`, rounded to float, ties to even; sets `deviation`
  // to how the text's own value differs from it.
  float value(bool negative, std::int64_t exponent, TextDeviation& deviation) const;

  // The exact value of the mantissa times 10^exponent (decimal) or
  // 2^exponent (hex), negated if `negative`; it refers to the digits kept.
  TextValue exact_value(bool negative, std::int64_t exponent) const;

 private:
  static constexpr const char* kDigitChars = "0123456789abcdef";

  bool short_decimal(std::int64_t exponent, float& stored, double& wide, bool& exact) const;
  void converted(std::int64_t exponent, float& stored, double& wide) const;
  bool is_exact_float(std::int64_t exponent) const;
  TextDeviation deviation_of(double wide, float stored) const;

  // A decimal of at most this many digits has its value in leading_.
  static constexpr int kLeadingKept = 19;

  int base_;
  char digits_[kMaxKept];  // only the first kept_ are set
  int kept_ = 0;
  std::uint64_t leading_ = 0;  // the value of the first kLeadingKept digits
  std::int64_t scale_ = 0;     // power of the base that scales the kept digits
  bool sticky_ = false;
};

#endif  // MATINV_NUMBER_TEXT_FLOAT_CONVERSION_H
