// The exact rounding of an interval to three decimals.
#include "rounding_cell.h"

#include <cmath>

#include "exact_sum.h"

// Compiled without contraction into fused multiply-adds, which would break
// the exact sums and splits below.

namespace {

constexpr double kLargest = 1e11;
// Below this a term is folded into the radius, so that no split or product
// below meets double's subnormal range.
constexpr double kTiny = 0x1p-900;

// Adds 2000 x to `sum` exactly, x of at least kTiny in magnitude or zero: x
// split into halves of 26 bits (Veltkamp), each of whose products with 2000
// has at most 37 bits.
void add_times_2000(ExactSum& sum, double x) {
  const double scaled = x * 134217729.0;  // 2^27 + 1
  const double high = scaled - (scaled - x);
  sum.add(2000.0 * high);
  sum.add(2000.0 * (x - high));
}

// Returns the sign of 2000 (hi + lo) + 2000 offset - boundary, exactly
// where `offset` is 0, with `twice_radius` an upper bound of 2000 |offset|
// and `direction` the sign of the offset.
int sign_against(double hi, double lo, double radius_2000, int direction, std::int64_t boundary) {
  ExactSum sum;
  add_times_2000(sum, hi);
  add_times_2000(sum, lo);
  sum.add(static_cast<double>(direction) * radius_2000);
  sum.add(-static_cast<double>(boundary));
  return sum.sign();
}

std::int64_t even_of(std::int64_t a, std::int64_t b) { return a % 2 == 0 ? a : b; }

// Returns the integer nearest `x`, ties to even, for |x| < 2^51: the sum
// with 1.5 * 2^52 keeps no fraction. (Not llround, which would load the
// maths library.)
double nearest_integer(double x) { return (x + 0x1.8p52) - 0x1.8p52; }

}  // namespace

Thousandths round_to_thousandths(double hi, double lo, double radius) {
  if (!std::isfinite(hi) || !std::isfinite(lo) || !std::isfinite(radius) || radius < 0.0 ||
      std::fabs(hi) >= kLargest || radius >= kLargest) {
    return {};
  }
  // Terms too small to split are folded into the radius, rounded up.
  const auto fold = [&radius](double& part) {
    if (part != 0.0 && std::fabs(part) < kTiny) {
      radius = (radius + std::fabs(part)) * (1.0 + 0x1p-51) + 0x1p-1074;
      part = 0.0;
    }
  };
  fold(hi);
  fold(lo);
  const double radius_2000 = radius * 2000.0 * (1.0 + 0x1p-51);
  // Most intervals lie far inside a cell: t = fl(fl(hi + lo) 1000) is off
  // from 1000 (hi + lo) by at most |t| 2^-51 (two roundings), and t - k is
  // exact for the integer k nearest t; so the whole interval lies within
  // half a thousandth of k where |t - k| + 1000 radius and that error,
  // rounded up, stay below 0.5.
  const double scaled = (hi + lo) * 1000.0;
  const double near_integer = nearest_integer(scaled);
  const double reach = (std::fabs(scaled - near_integer) + radius_2000 * 0.5 +
                        std::fabs(scaled) * 0x1p-50 + 0x1p-1000) *
                       (1.0 + 0x1p-50);
  if (reach < 0.5) {
    return {Thousandths::kOne, static_cast<std::int64_t>(near_integer)};
  }
  const auto nearest = static_cast<std::int64_t>(nearest_integer(hi * 1000.0));
  for (std::int64_t k = nearest - 1; k <= nearest + 1; ++k) {
    // The interval above (2k - 1) / 2000 and below (2k + 1) / 2000.
    const int above = sign_against(hi, lo, radius_2000, -1, 2 * k - 1);
    const int below = -sign_against(hi, lo, radius_2000, 1, 2 * k + 1);
    if (above > 0 && below > 0) {
      return {Thousandths::kOne, k};
    }
    if (radius == 0.0 && above > 0 && below == 0) {
      return {Thousandths::kOne, even_of(k, k + 1)};
    }
    if (radius == 0.0 && above == 0 && below > 0) {
      return {Thousandths::kOne, even_of(k - 1, k)};
    }
  }
  for (std::int64_t k = nearest - 1; k <= nearest; ++k) {
    // Above (2k - 1) / 2000 and below (2k + 3) / 2000: k or k + 1.
    if (sign_against(hi, lo, radius_2000, -1, 2 * k - 1) > 0 &&
        sign_against(hi, lo, radius_2000, 1, 2 * k + 3) < 0) {
      return {Thousandths::kTwo, k};
    }
  }
  return {};
}
