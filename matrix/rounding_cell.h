// The exact rounding of an interval to three decimals.
#ifndef MATINV_MATRIX_ROUNDING_CELL_H
#define MATINV_MATRIX_ROUNDING_CELL_H

#include <cstdint>

// What three decimals, rounded to nearest with ties to even as "%10.3f"
// rounds, show of the numbers in an interval: the same thousandths for all
// of them (kOne), one of two neighbours either side of a rounding boundary
// (kTwo), or more than that, or nothing that can be told (kUnknown).
struct Thousandths {
  enum Kind { kOne, kTwo, kUnknown };
  Kind kind = kUnknown;
  std::int64_t value = 0;  // kOne: the thousandths; kTwo: the lower of the two
};

// Rounds every number within `radius` of hi + lo (an exact sum) to three
// decimals, exactly: the interval is compared with the rounding boundaries
// (2k + 1) / 2000 by sums of doubles formed without error. An interval that
// reaches a boundary counts as crossing it; a number on a boundary rounds
// to the even neighbour, which decides only where the radius is 0. Values
// of 10^11 or more, whose third decimal a double cannot carry, give
// kUnknown.
Thousandths round_to_thousandths(double hi, double lo, double radius);

#endif  // MATINV_MATRIX_ROUNDING_CELL_H
