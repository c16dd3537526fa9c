#include "thousandths.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "element_format.h"

namespace {

constexpr double kLargest = 1e11;

}  // namespace

std::optional<std::int64_t> printed_thousandths(float value) {
  if (!(std::fabs(value) < static_cast<float>(kLargest))) {
    return std::nullopt;
  }
  char field[kElementFieldMax];
  std::string_view text(field, format_element(value, field));
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  const bool negative = text.starts_with('-');
  text.remove_prefix(negative ? 1 : 0);
  std::int64_t whole = 0;
  std::int64_t decimals = 0;
  const std::size_t point = text.find('.');
  std::from_chars(text.data(), text.data() + point, whole);
  std::from_chars(text.data() + point + 1, text.data() + point + 4, decimals);
  const std::int64_t magnitude = whole * 1000 + decimals;
  return negative ? -magnitude : magnitude;
}

std::size_t format_thousandths(std::int64_t thousandths, char* text) {
  char* end = text;
  if (thousandths < 0) {
    *end++ = '-';
  }
  const std::int64_t magnitude = std::llabs(thousandths);
  end = std::to_chars(end, text + kThousandthsTextMax, magnitude / 1000).ptr;
  *end++ = '.';
  const std::int64_t decimals = magnitude % 1000;
  *end++ = static_cast<char>('0' + decimals / 100);
  *end++ = static_cast<char>('0' + decimals / 10 % 10);
  *end++ = static_cast<char>('0' + decimals % 10);
  return static_cast<std::size_t>(end - text);
}

std::size_t format_boundary(std::int64_t thousandths, char* text) {
  // In ten-thousandths: 10 k + 5.
  const std::int64_t boundary = 10 * thousandths + 5;
  char* end = text;
  if (boundary < 0) {
    *end++ = '-';
  }
  const std::int64_t magnitude = std::llabs(boundary);
  end = std::to_chars(end, text + kThousandthsTextMax, magnitude / 10000).ptr;
  *end++ = '.';
  const std::int64_t decimals = magnitude % 10000;
  for (std::int64_t unit = 1000; unit > 0; unit /= 10) {
    *end++ = static_cast<char>('0' + decimals / unit % 10);
  }
  return static_cast<std::size_t>(end - text);
}
