#include "decimal_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DecimalValueTest, TellsWhetherTwoTextsAreTheSameNumber) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"1.000000120", "1.00000012", true},  // trailing zeros
      {"1.000000120", "1.000000119", false},
      {"007.5", "7.5", true},  // leading zeros
      {"0.5", "5e-1", true},
      {"1234", "1.234E3", true},
      {"0.00012", "1.2e-4", true},
      {".25", "0.25", true},
      {"-2", "2", false},
      {"-0", "0.000", true},  // the sign of zero is no digit
      {"1e5", "100000", true},
      {"10", "1", false},  // the same digits at another scale
      {"1.5", "1.5x", false},
      {"0x1p0", "1", false},  // not decimal
      {"1e", "1", false},
      {".", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    EXPECT_EQ(same_decimal_value(c.a, c.b), c.same);
    EXPECT_EQ(same_decimal_value(c.b, c.a), c.same);
  }
}

}  // namespace
