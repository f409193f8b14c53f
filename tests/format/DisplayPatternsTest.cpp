#include "DisplayPatterns.h"

#include "DateTimeFormat.h"
#include "LocaleGuard.h"
#include "NumberFormat.h"

#include <gtest/gtest.h>

namespace {

using testsupport::LocaleGuard;

enum class Kind { Number, DateTime };

struct Case {
  Kind kind;
  const char* pattern;
  double value;
  const char* expected;
};

// en_US; 44259 is 2021-03-04. Consecutive rows change the pattern, the kind or only the
// value, so a pattern kept too long, or compiled for the other kind, shows.
const Case kCases[] = {
    {Kind::Number, "#,##0.00", 1234.5, "1,234.50"},
    {Kind::Number, "#,##0.00", -0.004, "0.00"},
    {Kind::Number, "0.0;(0.0);zero", -2.25, "(2.3)"},
    {Kind::Number, "0.0;(0.0);zero", 0.0, "zero"},
    {Kind::DateTime, "c", 44259.25, "3/4/2021 6:00:00 AM"},
    {Kind::Number, "", 0.1 + 0.2, "0.3"},
    {Kind::DateTime, "c", 44259.0, "3/4/2021"},
    {Kind::DateTime, "ddddd", 44259.75, "3/4/2021"},
    {Kind::Number, "0.00E+00", 12345.0, "1.23E+04"},
    {Kind::DateTime, "tt", 0.5, "12:00:00 PM"},
    {Kind::DateTime, "d mmmm yyyy hh:nn", 44259.5, "4 March 2021 12:00"},
    {Kind::Number, "'No.' #", 7.0, "No. 7"},
    {Kind::DateTime, "yyyy-mm-dd", 44259.5, "2021-03-04"},
};

QString Shown(DisplayPatterns& patterns, const Case& c) {
  const QString pattern = QString::fromLatin1(c.pattern);
  return c.kind == Kind::Number ? patterns.Number(pattern).Format(c.value)
                                : patterns.DateTime(pattern).Format(c.value);
}

// One object for the whole table, twice through, gives each value the text that parsing
// its pattern afresh gives.
TEST(DisplayPatternsTest, ValueAfterValueTheTextOfAFreshlyParsedPattern) {
  LocaleGuard locale("en_US");
  DisplayPatterns patterns;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(::testing::Message()
                   << "pass " << pass << ", '" << c.pattern << "' " << c.value);
      const QString pattern = QString::fromLatin1(c.pattern);
      const QString fresh =
          c.kind == Kind::Number ? FormatFloat(pattern, c.value) : FormatDateTime(pattern, c.value);
      EXPECT_EQ(fresh, QString::fromUtf8(c.expected));
      EXPECT_EQ(Shown(patterns, c), QString::fromUtf8(c.expected));
    }
  }
}

// The regional settings in force when a value is shown apply, not those the pattern was
// first compiled with.
TEST(DisplayPatternsTest, ChangedRegionalSettingsApplyToTheNextValue) {
  DisplayPatterns patterns;
  const QString number = QStringLiteral("#,##0.00");
  const QString date = QStringLiteral("c");
  {
    LocaleGuard locale("en_US");
    EXPECT_EQ(patterns.Number(number).Format(1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(patterns.DateTime(date).Format(0.5), QStringLiteral("12/30/1899 12:00:00 PM"));
    EXPECT_EQ(patterns.Currency().Format(-1234.5), FormatCurrency(-1234.5));
  }
  {
    LocaleGuard locale("de_DE");
    EXPECT_EQ(patterns.Number(number).Format(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(patterns.DateTime(date).Format(0.5), QStringLiteral("30.12.1899 12:00:00"));
    EXPECT_EQ(patterns.Currency().Format(-1234.5), FormatCurrency(-1234.5));
  }
}

}  // namespace
