// The rounded-up percentages of the warnings.
#ifndef MATINV_NUMBER_TEXT_PERCENT_TEXT_H
#define MATINV_NUMBER_TEXT_PERCENT_TEXT_H

#include <cstddef>

// Room for the longest percentage text: "0." and 13 digits.
inline constexpr std::size_t kPercentTextMax = 16;

// Writes into `text`, which must have room for kPercentTextMax characters,
// the relative error `fraction` (finite, at least 1e-14) as a percentage
// with two significant digits, rounded up: "3.7" for 0.0362, "0.15", "37",
// and from 100 % on in scientific notation, "2.5e+02", "6.1e+04". The figure is rounded up from the
// fraction as scaled in double, which may fall short of it by a few units
// in the last place; a caller that must never print less than a bound
// gives it one with that much to spare. Returns the number of characters
// written (no terminator).
std::size_t format_percent_rounded_up(double fraction, char* text);

#endif  // MATINV_NUMBER_TEXT_PERCENT_TEXT_H
