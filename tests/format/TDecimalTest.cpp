#include "TDecimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Digits(const TDecimal& d) {
  return std::string(d.digits, static_cast<size_t>(d.count));
}

// The rounding to 15 significant digits done the slow, obvious way: printf-style
// precision, then the trailing zeros dropped.
TDecimal Reference(double value) {
  TDecimal d;
  if (value == 0) return d;
  d.negative = value < 0;
  char buf[40];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const std::string text(buf, res.ptr);
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits[d.count++] = text[i];
  d.pointPos = std::stoi(text.substr(e + 1)) + 1;
  d.StripTrailingZeros();
  return d;
}

struct OfCase {
  double value;
  const char* digits;
  int pointPos;
  bool negative;
};

TEST(TDecimalTest, DigitsAndPointOfTypicalValues) {
  const OfCase cases[] = {
      {0.0, "", 0, false},
      {-0.0, "", 0, false},
      {1.0, "1", 1, false},
      {2.675, "2675", 1, false},
      {-1234.5, "12345", 4, true},
      {0.01, "1", -1, false},
      {0.1 + 0.2, "3", 0, false},                // no short decimal reads back as it
      {1.0 / 3.0, "333333333333333", 0, false},  // cut at 15 digits
      {2.0 / 3.0, "666666666666667", 0, false},  // and rounded
      {123456789012345678.0, "123456789012346", 18, false},
      {999999999999999.9, "1", 16, false},  // rounding carries into a new digit
      {1e-7, "1", -6, false},
      {5e-324, "494065645841247", -323, false},
      {std::numeric_limits<double>::max(), "179769313486232", 309, false},
  };
  for (const OfCase& c : cases) {
    const TDecimal d = TDecimal::Of(c.value);
    EXPECT_EQ(Digits(d), c.digits) << c.value;
    EXPECT_EQ(d.pointPos, c.pointPos) << c.value;
    EXPECT_EQ(d.negative, c.negative) << c.value;
  }
}

// The short-decimal shortcut must agree with the 15-digit rounding for every double:
// random bit patterns cover every exponent, short decimals the values tables hold.
TEST(TDecimalTest, AgreesWithFifteenDigitRounding) {
  std::mt19937_64 random(20261216);
  int checked = 0;
  for (int i = 0; i < 300000; ++i) {
    double value;
    if (i % 2 == 0) {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value)) continue;
    } else {
      // Cents, thousandths and the like, up to large amounts.
      const long long whole = static_cast<long long>(random() % 100000000000000ULL);
      value = static_cast<double>(whole) / std::pow(10.0, static_cast<int>(random() % 8));
    }
    const TDecimal mine = TDecimal::Of(value);
    const TDecimal expected = Reference(value);
    ASSERT_EQ(Digits(mine), Digits(expected)) << value;
    ASSERT_EQ(mine.pointPos, expected.pointPos) << value;
    ASSERT_EQ(mine.negative, expected.negative) << value;
    ++checked;
  }
  EXPECT_GT(checked, 290000);
}

struct RoundCase {
  double value;
  int decimals;
  const char* digits;
  int pointPos;
};

TEST(TDecimalTest, RoundsHalfAwayFromZeroOnTheDecimalDigits) {
  const RoundCase cases[] = {
      {2.675, 2, "268", 1},                        // the double lies below 2.675
      {-2.675, 2, "268", 1},  {9.995, 2, "1", 2},  // carries into 10.00
      {0.005, 2, "1", -1},    {0.004, 2, "", 0},   // nothing left: zero
      {1234.5, 0, "1235", 4}, {0.5, 0, "1", 1},
      {0.45, 0, "", 0},       {1.25, 5, "125", 1},  // fewer digits than kept: unchanged
  };
  for (const RoundCase& c : cases) {
    TDecimal d = TDecimal::Of(c.value);
    d.RoundAt(d.pointPos + c.decimals);
    EXPECT_EQ(Digits(d), c.digits) << c.value << " to " << c.decimals;
    EXPECT_EQ(d.pointPos, c.pointPos) << c.value << " to " << c.decimals;
  }
}

}  // namespace
