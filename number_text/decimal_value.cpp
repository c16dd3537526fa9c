#include "decimal_value.h"

#include <algorithm>
#include <cstdint>

namespace {

// A decimal number as its sign, its significant digits without leading or
// trailing zeros, and the power of ten that scales 0.DIGITS to it: a form in
// which equal numbers are equal.
struct Decimal {
  static constexpr int kMaxDigits = 40;
  bool negative = false;
  char digits[kMaxDigits] = {};
  int count = 0;
  std::int64_t scale = 0;

  bool operator==(const Decimal& other) const {
    return negative == other.negative && scale == other.scale &&
           std::equal(digits, digits + count, other.digits, other.digits + other.count);
  }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the exponent after e or E; false where it has no digits.
bool read_exponent(std::string_view text, std::int64_t& exponent) {
  const bool negative = !text.empty() && text[0] == '-';
  text.remove_prefix(!text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0);
  if (text.empty()) {
    return false;
  }
  exponent = 0;
  for (const char c : text) {
    if (!is_digit(c)) {
      return false;
    }
    exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), std::int64_t{1} << 40);
  }
  exponent = negative ? -exponent : exponent;
  return true;
}

bool parse(std::string_view text, Decimal& decimal) {
  decimal.negative = !text.empty() && text[0] == '-';
  text.remove_prefix(!text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0);
  std::int64_t before_point = 0;  // digits before the point, leading zeros included
  std::int64_t leading_zeros = 0;
  bool point = false;
  bool any_digit = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(c)) {
      break;
    }
    any_digit = true;
    before_point += point ? 0 : 1;
    if (decimal.count == 0 && c == '0') {
      ++leading_zeros;
    } else if (decimal.count < Decimal::kMaxDigits) {
      decimal.digits[decimal.count++] = c;
    } else {
      return false;
    }
  }
  std::int64_t exponent = 0;
  if (!any_digit) {
    return false;
  }
  if (i < text.size()) {
    const std::string_view after(text.data() + i + 1, text.size() - i - 1);
    if ((text[i] != 'e' && text[i] != 'E') || !read_exponent(after, exponent)) {
      return false;
    }
  }
  while (decimal.count > 0 && decimal.digits[decimal.count - 1] == '0') {
    --decimal.count;
  }
  decimal.scale = decimal.count == 0 ? 0 : before_point - leading_zeros + exponent;
  decimal.negative = decimal.negative && decimal.count > 0;
  return true;
}

}  // namespace

bool same_decimal_value(std::string_view a, std::string_view b) {
  Decimal first;
  Decimal second;
  return parse(a, first) && parse(b, second) && first == second;
}
