#include "thousandths.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kLargest = 1e11;

}  // namespace

std::optional<std::int64_t> printed_thousandths(float value) {
  if (!(std::fabs(value) < static_cast<float>(kLargest))) {
    return std::nullopt;
  }
  // A float times 1000 is exact in double (24 + 10 bits), and below 2^51
  // the sum with 1.5 * 2^52 rounds it to the nearest integer, ties to even,
  // as "%10.3f" rounds the float's exact value. (Not llround, which would
  // load the maths library.)
  const double scaled = static_cast<double>(value) * 1000.0;
  return static_cast<std::int64_t>((scaled + 0x1.8p52) - 0x1.8p52);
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
