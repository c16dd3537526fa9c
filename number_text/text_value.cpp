// Numbers read again from their kept texts, for their exact values.
#include "text_value.h"

#include <algorithm>
#include <cstdint>

SourceRead TextValueReader::TextSource::read(unsigned char* into, std::size_t size, bool /*wait*/) {
  if (text_.empty()) {
    return {SourceStatus::kEnd};
  }
  const std::size_t count = std::min(size, text_.size());
  std::copy_n(text_.begin(), count, into);
  text_.remove_prefix(count);
  return {SourceStatus::kBytes, count};
}

bool TextValueReader::next(char* digits, TextValue& value) {
  if (!stored_a_number(scanner_.read_digits())) {
    return false;
  }
  // nan and infinity: a letter where the digits would start.
  const unsigned char* taken = scanner_.taken().head;
  const unsigned char first = taken[taken[0] == '-' || taken[0] == '+' ? 1 : 0];
  if (first == 'i' || first == 'I' || first == 'n' || first == 'N') {
    return false;
  }
  value = scanner_.exact_value();
  std::copy(value.digits.begin(), value.digits.end(), digits);
  value.digits = std::string_view(digits, value.digits.size());
  return true;
}

namespace {

// The digits without their trailing zeros, and the power of the base that
// the zeros dropped add.
std::string_view significant(std::string_view digits, std::int64_t& dropped) {
  dropped = 0;
  while (!digits.empty() && digits.back() == '0') {
    digits.remove_suffix(1);
    ++dropped;
  }
  return digits;
}

// Sets `odd` to the odd part of the hexadecimal `digits` (not 0) and adds
// its twos to `power`; false where they do not fit in 64 bits.
bool odd_part(std::string_view digits, std::uint64_t& odd, std::int64_t& power) {
  if (digits.size() > 16) {
    return false;
  }
  odd = 0;
  for (const char c : digits) {
    odd = odd * 16 + static_cast<std::uint64_t>(digit_value(c));
  }
  for (; odd % 2 == 0; odd /= 2) {
    ++power;
  }
  return true;
}

}  // namespace

bool same_number(const TextValue& a, const TextValue& b) {
  if (!a.complete || !b.complete || a.base != b.base) {
    return false;
  }
  std::int64_t a_dropped = 0;
  std::int64_t b_dropped = 0;
  const std::string_view a_digits = significant(a.digits, a_dropped);
  const std::string_view b_digits = significant(b.digits, b_dropped);
  if (a_digits.empty() || b_digits.empty()) {
    return a_digits.empty() && b_digits.empty();  // zeros, of either sign
  }
  if (a.negative != b.negative) {
    return false;
  }
  if (a.base == 10) {
    // A dropped digit is a power of ten: of two and of five.
    return a_digits == b_digits && a.two_power + a_dropped == b.two_power + b_dropped;
  }
  // In hexadecimal the digits may stand shifted by bits: both odd times a
  // power of two, where they fit in 64 bits.
  std::uint64_t a_odd = 0;
  std::uint64_t b_odd = 0;
  std::int64_t a_power = a.two_power + 4 * a_dropped;
  std::int64_t b_power = b.two_power + 4 * b_dropped;
  if (!odd_part(a_digits, a_odd, a_power) || !odd_part(b_digits, b_odd, b_power)) {
    return false;
  }
  return a_odd == b_odd && a_power == b_power;
}
