// The shortest text that reads back as a float.
#ifndef MATINV_NUMBER_TEXT_SHORTEST_FLOAT_H
#define MATINV_NUMBER_TEXT_SHORTEST_FLOAT_H

#include <cstddef>

// Room for the longest text: a sign, nine digits, a point, "e-45".
inline constexpr std::size_t kShortestFloatMax = 16;

// Writes into `text`, which must have room for kShortestFloatMax characters,
// `value` in the fewest significant digits that read back as the same float,
// and of those digits the nearest to it, in the shorter of fixed and
// scientific notation ("25000", "1e+10", "1.5", "1e-39"), as std::to_chars
// writes it; "inf", "-inf", "nan" or "-nan" otherwise. Unlike std::to_chars
// it pulls in nothing of the C++ runtime. Returns the number of characters
// written (no terminator).
std::size_t format_shortest(float value, char* text);

// Room for the longest plain text: a sign and 21 digits.
inline constexpr std::size_t kPlainFloatMax = 24;

// Writes into `text`, which must have room for kPlainFloatMax characters,
// `value` in the same shortest digits, laid out as people write numbers:
// fixed notation from 1e-7 up to 1e21 ("100000", "0.00000015"), scientific
// beyond ("1e+21", "1e-39"); every NaN as "nan". Returns the number of
// characters written (no terminator).
std::size_t format_plain(float value, char* text);

#endif  // MATINV_NUMBER_TEXT_SHORTEST_FLOAT_H
