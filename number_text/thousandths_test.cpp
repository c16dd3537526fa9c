#include "thousandths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ThousandthsTest, ReadsWhatIsPrintedAndWritesThousandths) {
  EXPECT_EQ(printed_thousandths(455.005F), 455005);
  EXPECT_EQ(printed_thousandths(-0.0001F), 0);
  EXPECT_EQ(printed_thousandths(0.0625F), 62);  // printf's tie to even
  EXPECT_EQ(printed_thousandths(-2043.5359F), -2043536);
  EXPECT_EQ(printed_thousandths(2e11F), std::nullopt);
  struct Case {
    std::int64_t thousandths;
    const char* text;
    const char* boundary;
  };
  const std::vector<Case> cases = {{455000, "455.000", "455.0005"},
                                   {-212500, "-212.500", "-212.4995"},
                                   {0, "0.000", "0.0005"},
                                   {-1, "-0.001", "-0.0005"},
                                   {455004, "455.004", "455.0045"}};
  for (const Case& c : cases) {
    char text[kThousandthsTextMax];
    EXPECT_EQ(std::string(text, format_thousandths(c.thousandths, text)), c.text);
    EXPECT_EQ(std::string(text, format_boundary(c.thousandths, text)), c.boundary);
  }
}

}  // namespace
