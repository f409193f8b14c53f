/*
 * Checks the conversion between date-time texts and day numbers, where day 0 is 1899-12-30 and the
 * fraction is the time of day. One table drives parsing and another drives formatting, and the
 * later tests join the two directions: a formatted value must parse back, and a text outside the
 * years 1 to 9999 must survive the trip although the range check refuses its value. The parse
 * table serves twice, since its texts also go through both the byte reader and the QString reader,
 * whose results must agree.
 */
#include "TDateTimeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using K = TDateTimeText::Kind;

// When valid is false the parser must return an empty result, and value is not looked at.
struct ParseCase {
  const char* text;
  K kind;
  bool valid;
  double value;
};

// Before day 0 the fraction still counts forward from midnight, so it is added away from zero:
// 1899-12-29 is -1 and 06:00 is a quarter day, which gives -1.25 and not -0.75. The rounding rows
// work in milliseconds: 23:59:59.9994 is 86399999.4 and rounds down, 23:59:59.9995 would reach
// 86400000 and is held at 86399999, while 12:59:59.9996 may carry over to 13:00.
const ParseCase kParseCases[] = {
    {"1899-12-30", K::Date, true, 0},
    {"1899-12-31", K::Date, true, 1},
    {"1900-01-01", K::Date, true, 2},
    {"2000-01-01", K::Date, true, 36526},
    {"1899-12-29", K::Date, true, -1},
    {"12:00:00", K::Time, true, 0.5},
    {"06:00", K::Time, true, 0.25},
    {"18:00:00.5", K::Time, true, (64800.5) / 86400},
    {"2000-01-01 12:00:00", K::DateTime, true, 36526.5},
    {"2000-01-01T06:00:00", K::DateTime, true, 36526.25},
    {"  2000-01-01 06:00  ", K::DateTime, true, 36526.25},
    {"1899-12-29 06:00:00", K::DateTime, true, -1.25},
    // A kind keeps only its part of a fuller text.
    {"2000-01-01 12:00:00", K::Date, true, 36526},
    {"2000-01-01 12:00:00", K::Time, true, 0.5},
    {"2000-01-01", K::DateTime, true, 36526},
    {"2021-02-30", K::Date, false, 0},
    {"25:00", K::Time, false, 0},
    {"12:60", K::Time, false, 0},
    {"yesterday", K::Date, false, 0},
    {"2000-01-0112:00", K::DateTime, false, 0},
    {"", K::Date, false, 0},
    {"2000-1-1", K::Date, false, 0},
    {"7:05", K::Time, true, (7 * 60 + 5) / 1440.0},
    {"2000-01-01  06:00", K::DateTime, true, 36526.25},
    {"2000-01-01T", K::DateTime, false, 0},
    {"12:00:00.", K::Time, false, 0},
    {"12:00:00.1234567890", K::Time, false, 0},
    {"12:00:00Z", K::Time, false, 0},
    {"2000-01-01 12", K::DateTime, false, 0},
    {"-12:00", K::Time, false, 0},
    {"-2000", K::Date, false, 0},
    {"12345678901-01-01", K::Date, false, 0},
    // A time just short of midnight is the day's last millisecond, never a whole day.
    {"23:59:59.9995", K::Time, true, 86399999 / 86400000.0},
    {"23:59:59.9999", K::Time, true, 86399999 / 86400000.0},
    {"1899-12-30 23:59:59.99999", K::DateTime, true, 86399999 / 86400000.0},
    {"23:59:59.9994", K::Time, true, 86399999 / 86400000.0},
    {"12:59:59.9996", K::Time, true, 13 / 24.0},
};

class DateParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(DateParseTest, DaysSince1899) {
  const ParseCase& c = GetParam();
  const auto v = TDateTimeText::Parse(QString::fromLatin1(c.text), c.kind);
  // A mismatch ends the test here, because the next line must not dereference an empty optional.
  ASSERT_EQ(v.has_value(), c.valid) << c.text;
  // 1e-9 of a day is about 0.09 ms, so a result that is one millisecond off still fails.
  if (c.valid) EXPECT_NEAR(*v, c.value, 1e-9) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, DateParseTest, testing::ValuesIn(kParseCases));

struct FormatCase {
  double value;
  K kind;
  const char* text;
};

// Milliseconds appear only when they are not zero: 3600.25 s gives 01:00:00.250, but 0.75 gives
// 18:00:00. In -1.99999999999 the whole part is day -1 and the fraction is a time just short of
// the end of that day, so rounding leads to day 0 and not to day -2.
const FormatCase kFormatCases[] = {
    {0, K::Date, "1899-12-30"},
    {0, K::DateTime, "1899-12-30 00:00:00"},
    {36526.5, K::DateTime, "2000-01-01 12:00:00"},
    {36526.75, K::Date, "2000-01-01"},
    {0.75, K::Time, "18:00:00"},
    {(3600 + 0.25) / 86400.0, K::Time, "01:00:00.250"},
    {-1.25, K::DateTime, "1899-12-29 06:00:00"},
    {36526.99999999999, K::DateTime, "2000-01-02 00:00:00"},  // rounding reaches midnight
    // Before the base day too the rounding moves forward to the following midnight.
    {-1.99999999999, K::DateTime, "1899-12-30 00:00:00"},
    {-0.99999999999, K::DateTime, "1899-12-31 00:00:00"},
    {-693594, K::Date, "-0001-12-31"},  // no year 0
};

class DateFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(DateFormatTest, IsoText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(TDateTimeText::Format(c.value, c.kind).toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, DateFormatTest, testing::ValuesIn(kFormatCases));

TEST(DateTimeRoundTrip, FormatThenParseGivesTheValue) {
  for (double v : {0.0, 1.5, 45000.123, -700.25, 2958465.5}) {
    const auto back = TDateTimeText::Parse(TDateTimeText::Format(v, K::DateTime), K::DateTime);
    ASSERT_TRUE(back.has_value()) << v;
    // The text holds whole milliseconds, so a value may come back up to one millisecond away.
    EXPECT_NEAR(*back, v, 1.0 / 86400000) << v;
  }
}

// Stored values from before the years were limited: they read back as values that are
// not in range, and format back to their own text.
TEST(DateTimeRange, YearsBeyondFourDigitsReadButAreOutOfRange) {
  const char* const texts[] = {"10000-01-01 00:00:00", "-0018-06-18 12:30:00", "-0001-12-31",
                               "123456-07-08"};
  for (const char* text : texts) {
    // The length picks the kind: the two bare dates have 11 and 12 characters, the texts with a
    // time have more.
    const K kind = std::strlen(text) > 12 ? K::DateTime : K::Date;
    const auto value = TDateTimeText::Parse(QString::fromLatin1(text), kind);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_FALSE(TDateTimeText::InRange(*value)) << text;
    EXPECT_EQ(TDateTimeText::Format(*value, kind).toStdString(), text);
  }
}

TEST(DateTimeRange, InRangeAfterRoundingToTheMillisecond) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    bool inRange;
  };
  const Case cases[] = {
      {0, true},
      {-693593, true},              // 0001-01-01
      {-693593.999, true},          // its evening
      {-693594, false},             // the day before year 1
      {2958465.5, true},            // 9999-12-31 12:00
      {2958465.9999999999, false},  // rounds to 10000-01-01
      {2958466, false},
      {9223372036854775808.0, false},  // 2^63 days
      {-1e300, false},
      {nan, false},
      {inf, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TDateTimeText::InRange(c.value), c.inRange) << c.value;
    // Values just outside the range, such as 2958466, still format to a text, so only the huge
    // ones must give an empty string. NaN fails this comparison and is not formatted here.
    if (!c.inRange && std::fabs(c.value) > 1e9)
      EXPECT_EQ(TDateTimeText::Format(c.value, K::DateTime), QString()) << c.value;
  }
}

// The byte reader reads ASCII bytes directly; it must read every text as the
// QString reader does, including text outside that shortcut.
TEST(DateTimeParseUtf8, ReadsWhatTheTextReaderReads) {
  std::vector<QString> texts;
  for (const ParseCase& c : kParseCases) texts.push_back(QString::fromUtf8(c.text));
  texts.push_back(QStringLiteral("\u00a02000-01-01"));                // no-break space: not trimmed
  texts.push_back(QStringLiteral("2000-01-01\u3000"));                // ideographic space: trimmed
  texts.push_back(QStringLiteral("\uff12\uff10\uff10\uff10-01-01"));  // full-width digits
  texts.push_back(QStringLiteral("\t2000-01-01 06:00\r\n"));          // ASCII white space
  texts.push_back(QString(60, u' ') + QStringLiteral("2000-01-01 06:00"));  // long text
  texts.push_back(QString(60, u' ') + QStringLiteral("2000-01-0x"));
  for (const QString& text : texts) {
    // Each text is read as all three kinds, so refusals are compared as well as values.
    for (K kind : {K::Date, K::Time, K::DateTime}) {
      const auto expected = TDateTimeText::Parse(text, kind);
      const auto actual = TDateTimeText::ParseUtf8(text.toUtf8(), kind);
      ASSERT_EQ(actual.has_value(), expected.has_value()) << text.toStdString();
      // Exact equality, with no tolerance: both readers must arrive at the same double.
      if (expected) EXPECT_EQ(*actual, *expected) << text.toStdString();
    }
  }
}

}  // namespace
