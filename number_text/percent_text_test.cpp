// Tests of the rounded-up percentages.
#include "percent_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PercentTextTest, WritesTwoSignificantDigitsRoundedUp) {
  struct Case {
    double fraction;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0.0278, "2.8"},
      {0.037, "3.7"},
      {0.03701, "3.8"},
      {0.0015, "0.15"},
      {0.00100001, "0.11"},
      // Rounding up may carry into a third digit, which becomes the next power.
      {0.0995, "10"},
      {0.995, "1.0e+02"},
      // From 100 % on, in scientific notation, rounded up likewise.
      {2.5, "2.5e+02"},
      {2.503, "2.6e+02"},
      {608.88, "6.1e+04"},
      {12253.0, "1.3e+06"},
      {1.25e6, "1.3e+08"},
      {9.96e5, "1.0e+08"},
      {3e300, "3.0e+302"},
      {1e-14, "0.0000000000010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    char text[kPercentTextMax];
    EXPECT_EQ(std::string(text, format_percent_rounded_up(c.fraction, text)), c.text);
  }
}

}  // namespace
