// Tests of the rounding of intervals to three decimals.
#include "rounding_cell.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

TEST(RoundingCellTest, RoundsAnIntervalToThreeDecimalsExactly) {
  struct Case {
    const char* comment;
    double hi;
    double lo;
    double radius;
    Thousandths::Kind kind;
    std::int64_t value;
  };
  const std::vector<Case> cases = {
      {"a point", 455.0, 0.0, 0.0, Thousandths::kOne, 455000},
      {"a narrow interval", -212.5, 0.0, 1e-9, Thousandths::kOne, -212500},
      // Ties that binary holds go to the even neighbour, where exact.
      {"1/16", 0.0625, 0.0, 0.0, Thousandths::kOne, 62},
      {"3/16", 0.1875, 0.0, 0.0, Thousandths::kOne, 188},
      {"-1/16", -0.0625, 0.0, 0.0, Thousandths::kOne, -62},
      // The double nearest 0.0005 lies above it.
      {"the double of 0.0005", 0.0005, 0.0, 0.0, Thousandths::kOne, 1},
      // The low part decides: the sum lies below 0.0005.
      {"a low part below the tie", 0.0005, -2e-20, 0.0, Thousandths::kOne, 0},
      {"a tie within the radius", 0.0005, 0.0, 1e-12, Thousandths::kTwo, 0},
      {"across 1.2345", 1.2345, 0.0, 1e-4, Thousandths::kTwo, 1234},
      {"three cells", 1.0, 0.0, 6e-4, Thousandths::kUnknown, 0},
      // Touching a boundary counts as crossing it: nothing is told then.
      {"a radius that reaches both boundaries", 0.0, 0.0, 0.0005, Thousandths::kUnknown, 0},
      {"a radius that reaches one", 0.0004, 0.0, 0.0001, Thousandths::kTwo, 0},
      {"tiny", 1e-300, 1e-310, 1e-300, Thousandths::kOne, 0},
      {"beyond what a double carries", 1e11, 0.0, 0.0, Thousandths::kUnknown, 0},
      {"no radius", 1.0, 0.0, std::numeric_limits<double>::infinity(), Thousandths::kUnknown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    const Thousandths result = round_to_thousandths(c.hi, c.lo, c.radius);
    EXPECT_EQ(result.kind, c.kind);
    if (c.kind != Thousandths::kUnknown) {
      EXPECT_EQ(result.value, c.value);
    }
  }
}

}  // namespace
