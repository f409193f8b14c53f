/*
 * Checks the text TFloatText::General gives for doubles: a table of finite values, one test per
 * row, then NaN and both infinities.
 */
#include "TFloatText.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

struct FloatCase {
  double value;
  const char* text;
};

// Exponent form starts at 1E15, while the fifteen-digit 123456789012345 stays plain; at the small
// end 0.00001 stays plain and 1E-6 doesn't. Negative zero loses its sign.
const FloatCase kFloatCases[] = {
    {0, "0"},
    {-0.0, "0"},
    {1, "1"},
    {-42, "-42"},
    {1234.5, "1234.5"},
    {0.1 + 0.2, "0.3"},  // rounded to 15 significant digits
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {100, "100"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E15"},
    {1.5e20, "1.5E20"},
    {0.00001, "0.00001"},
    {0.000012345, "0.000012345"},
    {1e-6, "1E-6"},
    {-2.5e-7, "-2.5E-7"},
    {99999.99, "99999.99"},
    {1e300, "1E300"},
};

class GeneralFormatTest : public testing::TestWithParam<FloatCase> {};

TEST_P(GeneralFormatTest, ShortestTextWithFifteenDigits) {
  EXPECT_EQ(TFloatText::General(GetParam().value).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, GeneralFormatTest, testing::ValuesIn(kFloatCases));

// Infinity keeps its sign in the text, unlike zero in the table above.
TEST(GeneralFormat, NotNumbers) {
  EXPECT_EQ(TFloatText::General(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(TFloatText::General(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(TFloatText::General(-std::numeric_limits<double>::infinity()), "-INF");
}

}  // namespace
