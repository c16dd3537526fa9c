// Thousandths: those an element prints, and the one writer of fixed decimals.
#ifndef MATINV_NUMBER_TEXT_THOUSANDTHS_H
#define MATINV_NUMBER_TEXT_THOUSANDTHS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Returns the thousandths that format_element prints for `value`: its exact
// value rounded to three decimals, ties to even; nothing for 10^11 or more,
// infinities and NaNs.
std::optional<std::int64_t> printed_thousandths(float value);

// Room for the texts below of a 64-bit count.
inline constexpr std::size_t kThousandthsTextMax = 24;

// The one writer of fixed decimals, for counts of any length: `magnitude`
// is the decimal digits of a count of thousandths, without sign.

// The length of the text write_three_decimals writes.
std::size_t three_decimals_length(std::string_view magnitude, bool negative);
// Writes magnitude / 1000 with three decimals and at least one digit
// before the point ("0.005", "455.000"), '-' first where `negative`, into
// `text`; returns the length.
std::size_t write_three_decimals(std::string_view magnitude, bool negative, char* text);
// Writes the rounding boundary half a thousandth above magnitude / 1000
// with four decimals ("0.0125"), or, where `negative`, the one half a
// thousandth below -magnitude / 1000 ("-0.0125" for magnitude 12), into
// `text`, which has room for three_decimals_length + 1; returns the
// length.
std::size_t write_boundary(std::string_view magnitude, bool negative, char* text);

// Writes `thousandths` / 1000 with three decimals ("455.000", "-212.500",
// "0.000"; zero without a sign) into `text`, and returns its length.
std::size_t format_thousandths(std::int64_t thousandths, char* text);

// Writes the rounding boundary above `thousandths`, (2 thousandths + 1) /
// 2000, with four decimals ("0.0005", "455.0045") into `text`, and returns
// its length.
std::size_t format_boundary(std::int64_t thousandths, char* text);

#endif  // MATINV_NUMBER_TEXT_THOUSANDTHS_H
