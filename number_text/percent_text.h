// The rounded-up percentages of the warnings.
#ifndef MATINV_NUMBER_TEXT_PERCENT_TEXT_H
#define MATINV_NUMBER_TEXT_PERCENT_TEXT_H

#include <cstddef>

// Room for the longest percentage text: "0." and 13 digits.
inline constexpr std::size_t kPercentTextMax = 16;

// A percentage with two significant digits: `digits` (10 to 99) times
// 10^(exponent - 1) %, the fraction digits 10^(exponent - 3).
struct PercentFigure {
  int digits = 10;
  int exponent = 0;
  friend bool operator==(const PercentFigure&, const PercentFigure&) = default;
};

// The relative error `fraction` (finite, at least 1e-14) as a percentage
// with two significant digits, rounded up: 3.7 for 0.0362. It is rounded up
// from the fraction as scaled in double, which may fall short of it by a
// few units in the last place; a caller that must never print less than a
// bound gives it one with that much to spare.
PercentFigure percent_rounded_up(double fraction);

// Writes `figure` into `text`, which must have room for kPercentTextMax
// characters: "3.7", "0.15", "37", and from 100 % on in scientific
// notation, "2.5e+02", "6.1e+04". Returns the number of characters written
// (no terminator).
std::size_t format_percent(PercentFigure figure, char* text);

// Both: `fraction` rounded up, written.
inline std::size_t format_percent_rounded_up(double fraction, char* text) {
  return format_percent(percent_rounded_up(fraction), text);
}

#endif  // MATINV_NUMBER_TEXT_PERCENT_TEXT_H
