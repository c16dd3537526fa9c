#ifndef MATINV_NUMBER_TEXT_THOUSANDTHS_H
#define MATINV_NUMBER_TEXT_THOUSANDTHS_H

#include <cstddef>
#include <cstdint>
#include <optional>

// Returns the thousandths that format_element prints for `value`: its exact
// value rounded to three decimals, ties to even; nothing for 10^11 or more,
// infinities and NaNs.
std::optional<std::int64_t> printed_thousandths(float value);

// Room for the texts below.
inline constexpr std::size_t kThousandthsTextMax = 24;

// Writes `thousandths` / 1000 with three decimals ("455.000", "-212.500",
// "0.000"; zero without a sign) into `text`, and returns its length.
std::size_t format_thousandths(std::int64_t thousandths, char* text);

// Writes the rounding boundary above `thousandths`, (2 thousandths + 1) /
// 2000, with four decimals ("0.0005", "455.0045") into `text`, and returns
// its length.
std::size_t format_boundary(std::int64_t thousandths, char* text);

#endif  // MATINV_NUMBER_TEXT_THOUSANDTHS_H
