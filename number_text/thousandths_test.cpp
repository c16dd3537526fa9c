// Tests of the printed thousandths and their texts.
#include "thousandths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "element_format.h"

namespace {

// The thousandths in format_element's text for `value`.
std::int64_t thousandths_in_text(float value) {
  char field[kElementFieldMax];
  // The returned length bounds the string, so it does not depend on a terminator in the field.
  std::string text(field, format_element(value, field));
  const bool negative = text.find('-') != std::string::npos;
  // Without its point the text is a whole count of thousandths: "-212.500" becomes "-212500".
  // strtoll skips the padding in front and stops at the space behind.
  text.erase(text.find('.'), 1);
  const std::int64_t magnitude = std::llabs(std::strtoll(text.c_str(), nullptr, 10));
  return negative ? -magnitude : magnitude;
}

TEST(ThousandthsTest, AgreesWithTheFormattedElement) {
  // Ties that binary holds, halves of a thousandth nearest a float, and
  // the largest values below 10^11.
  for (const float value :
       {0.0625F, -0.0625F, 0.1875F, 2.5e-4F, 5e-4F, -5e-4F, 1.0005F, 0.0015F, 455.0045F, -212.5F,
        123456.789F, 99999989760.0F, -99999989760.0F, 16777217.0F, 1e-30F, -0.0F, 3.0517578e-5F}) {
    // Ties go both ways: 0.0625 is 62.5 thousandths and goes down to 62, 0.1875 is 187.5 and goes
    // up to 188. An empty optional would fail here too.
    EXPECT_EQ(printed_thousandths(value), thousandths_in_text(value)) << value;
  }
}

TEST(ThousandthsTest, ReadsWhatIsPrintedAndWritesThousandths) {
  EXPECT_EQ(printed_thousandths(455.005F), 455005);
  // -0.1 thousandths rounds to a zero that loses its sign as an integer.
  EXPECT_EQ(printed_thousandths(-0.0001F), 0);
  EXPECT_EQ(printed_thousandths(0.0625F), 62);  // printf's tie to even
  EXPECT_EQ(printed_thousandths(-2043.5359F), -2043536);
  EXPECT_EQ(printed_thousandths(2e11F), std::nullopt);
  struct Case {
    std::int64_t thousandths;
    const char* text;
    const char* boundary;
  };
  // The boundary lies above the count, so a negative one moves toward 0: -212500 gives 212499 and
  // a final 5. For -1 the digits are 0, yet the sign stays.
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
