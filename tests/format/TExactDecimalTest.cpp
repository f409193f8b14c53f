/*
 * Covers decimals read from text and formatted without passing through a double, so that digits
 * beyond the fifteenth survive. The first test checks which texts are accepted and how their
 * digits and point position are stored. The others send parsed values through NumberFormat and
 * CurrencyFormat, which take the settings explicitly, and compare the UTF-8 and QString results
 * with one expected text.
 */
#include "TExactDecimal.h"

#include "CurrencyFormat.h"
#include "FormatSettings.h"
#include "NumberFormat.h"
#include "LocaleGuard.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

namespace {

using testsupport::LocaleGuard;

// Only a plain decimal, the whole text, is a number; anything else is shown as stored.
TEST(TExactDecimalTest, ParseTakesPlainDecimalsOnly) {
  struct Case {
    const char* text;
    bool number;
    // The significant digits only: zeros at either end are dropped, so 007.50 leaves "75" and any
    // zero leaves nothing.
    const char* digits;
    // Where the point stands counted from the first digit, the value being 0.digits times ten to
    // this power: 1000 is "1" with 4, .5 is "5" with 0 and -0.05 is "5" with -1.
    int pointPos;
    bool negative;
  };
  const Case cases[] = {
      {"12345678901234.56", true, "1234567890123456", 14, false},
      {"-0.05", true, "5", -1, true},
      {"007.50", true, "75", 1, false},
      {"1000", true, "1", 4, false},
      {"+2.", true, "2", 1, false},
      {".5", true, "5", 0, false},
      {"-0.000", true, "", 0, false},
      {"", false, "", 0, false},
      {"-", false, "", 0, false},
      {".", false, "", 0, false},
      {"n/a", false, "", 0, false},
      {"1e309", false, "", 0, false},
      {" 12", false, "", 0, false},
      {"1.2.3", false, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = TExactDecimal::Parse(c.text);
    ASSERT_EQ(d.has_value(), c.number);
    // A rejected text has no digits to look at, and reading the empty optional would be undefined.
    if (!d) continue;
    EXPECT_EQ(d->digits, c.digits);
    EXPECT_EQ(d->pointPos, c.pointPos);
    EXPECT_EQ(d->negative, c.negative);
  }
}

// Every digit counts: patterns round only where they ask to, the general format writes
// all digits in plain form, and the currency keeps the cents of any amount.
TEST(TExactDecimalTest, FormatsFromEveryDigit) {
  LocaleGuard locale("en_US");
  struct Case {
    const char* value;
    const char* pattern;  // "$" for the currency format
    const char* expected;
  };
  // This is 1E309, above the largest double, so it can only come out whole if no double is
  // involved. The rows keep pointers into the string, which therefore has to outlive them.
  const std::string big = "1" + std::string(309, '0');
  // Rounding happens on the decimal digits and may carry through all of them: 99999999999999.995
  // at two decimals becomes 100000000000000.00. The currency rows include
  // 12345678901234567890.125, whose count of cents exceeds a 64-bit integer and which still ends
  // in .13.
  const Case cases[] = {
      {"12345678901234.56", "", "12345678901234.56"},
      {"-12345678901234567890.125", "", "-12345678901234567890.125"},
      {"0.0000001234567890123456", "", "0.0000001234567890123456"},
      {big.c_str(), "", big.c_str()},
      {"-0.0", "", "0"},
      {"12345678901234.56", "#,##0.00", "12,345,678,901,234.56"},
      {"12345678901234.56", "#,##0.0", "12,345,678,901,234.6"},
      {"99999999999999.995", "0.00", "100000000000000.00"},
      {"-12345678901234.56", "0.00;(0.00)", "(12345678901234.56)"},
      {"-0.004", "0.00;(0.00);zero", "zero"},
      {"12345678901234.56", "0.00E+00", "1.23E+13"},
      {"12345678901234.56", "$", "$12,345,678,901,234.56"},
      {"99999999999999.99", "$", "$99,999,999,999,999.99"},
      {"-92233720368547758.08", "$", "($92,233,720,368,547,758.08)"},
      {"12345678901234567890.125", "$", "$12,345,678,901,234,567,890.13"},
      {"0.005", "$", "$0.01"},
      {"-0.004", "$", "$0.00"},
  };
  const auto settings = FormatSettings::Current();
  const CurrencyFormat currency(settings);
  ASSERT_TRUE(currency.Learnt());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.pattern);
    const auto d = TExactDecimal::Parse(c.value);
    ASSERT_TRUE(d);
    std::string utf8;
    QString text;
    // Wrapped in a std::string because comparing the bare pointers would compare addresses, not
    // characters.
    if (std::string(c.pattern) == "$") {
      currency.AppendUtf8(utf8, *d);
      text = currency.Format(*d);
    } else {
      const NumberFormat format(QString::fromLatin1(c.pattern), settings);
      format.AppendUtf8(utf8, *d);
      text = format.Format(*d);
    }
    EXPECT_EQ(utf8, c.expected);
    EXPECT_EQ(text.toStdString(), c.expected);
  }
}

// The separators are the region's, as for any other number.
TEST(TExactDecimalTest, FollowsTheRegionalSeparators) {
  LocaleGuard locale("de_DE");
  // The stored text has a point as its decimal separator even under de_DE; only the formatted
  // result takes the region's comma.
  const auto d = TExactDecimal::Parse("-12345678901234.56");
  ASSERT_TRUE(d);
  EXPECT_EQ(NumberFormat(QString(), FormatSettings::Current()).Format(*d), "-12345678901234,56");
  EXPECT_EQ(NumberFormat("#,##0.00", FormatSettings::Current()).Format(*d),
            "-12.345.678.901.234,56");
}

}  // namespace
