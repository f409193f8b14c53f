/*
 * Checks the writing of 64-bit integers as decimal digits into a caller's buffer, and the digit
 * count that goes with it. Each writer returns a pointer just past its last character, and the
 * tests take the text as the bytes from the buffer's start to that pointer, relying on no
 * terminator.
 */
#include "DigitText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(DigitTextTest, PutWritesTheDigitsWithoutLeadingZeros) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"},
      {9, "9"},
      {10, "10"},
      {99, "99"},
      {100, "100"},
      {999, "999"},
      {1000, "1000"},
      {10000, "10000"},
      {123456789, "123456789"},
      {1000000000000000ULL, "1000000000000000"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
  };
  for (const auto& [value, expected] : cases) {
    // The longest text is 20 characters, for the largest unsigned value, so 24 bytes hold any
    // result.
    char buf[24];
    char* end = DigitText::Put(buf, value);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(end - buf)), expected) << value;
    // Count must equal the length that Put writes, including one digit for zero.
    EXPECT_EQ(DigitText::Count(value), static_cast<int>(std::string(expected).size())) << value;
  }
}

// Every length's first and last value, where a count one off would show.
TEST(DigitTextTest, CountIsExactAtEveryPowerOfTen) {
  EXPECT_EQ(DigitText::Count(0), 1);
  std::uint64_t power = 1;
  for (int digits = 1; digits <= 20; ++digits) {
    EXPECT_EQ(DigitText::Count(power), digits) << power;
    // Skipped for power 1, because 0 still has one digit rather than none. For power 1000 the
    // checks are 999 with 3 digits, then 1000 and 1001 with 4.
    if (power > 1) EXPECT_EQ(DigitText::Count(power - 1), digits - 1) << power - 1;
    EXPECT_EQ(DigitText::Count(power + 1), digits) << power + 1;
    // 10^19 is the largest power of ten that fits in 64 bits, so another multiplication would wrap
    // around.
    if (digits < 20) power *= 10;
  }
  EXPECT_EQ(DigitText::Count(std::numeric_limits<std::uint64_t>::max()), 20);
}

TEST(DigitTextTest, PutFixedKeepsLeadingZeros) {
  struct Case {
    std::uint64_t value;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {0, 1, "0"}, {0, 2, "00"}, {7, 3, "007"}, {5, 4, "0005"}, {42, 2, "42"}, {123, 5, "00123"},
  };
  for (const Case& c : cases) {
    char buf[24];
    char* end = DigitText::PutFixed(buf, c.value, c.width);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(end - buf)), c.expected)
        << c.value << " in " << c.width;
  }
}

TEST(DigitTextTest, PutSignedWritesTheMinusSign) {
  // The minimum's magnitude, 2^63, is one more than the largest int64_t, so it can't be had by
  // negating the signed value.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {-1, "-1"},
      {-100, "-100"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& [value, expected] : cases) {
    char buf[24];
    char* end = DigitText::PutSigned(buf, value);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(end - buf)), expected) << value;
  }
}

}  // namespace
