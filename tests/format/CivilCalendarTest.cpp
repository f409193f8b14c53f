#include "CivilCalendar.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

const qint64 kEpoch = QDate(1899, 12, 30).toJulianDay();

struct DateCase {
  qint64 days;
  int year, month, day, dayOfWeek;
};

TEST(CivilCalendarTest, KnownDays) {
  const DateCase cases[] = {
      {0, 1899, 12, 30, 6},  // a Saturday
      {1, 1899, 12, 31, 7},     {2, 1900, 1, 1, 1},
      {-1, 1899, 12, 29, 5},    {36526, 2000, 1, 1, 6},
      {36585, 2000, 2, 29, 2},  // 2000 is a leap year
      {60, 1900, 2, 28, 3},     // 1900 is not
      {61, 1900, 3, 1, 4},      {-693593, 1, 1, 1, 1},
      {-693594, -1, 12, 31, 7},  // no year 0: the day before 1-01-01 is in -1
      {-693959, -1, 1, 1, 6},   {2958465, 9999, 12, 31, 5},
  };
  for (const DateCase& c : cases) {
    const CivilCalendar::Date date = CivilCalendar::DateFromDays(c.days);
    EXPECT_EQ(date.year, c.year) << c.days;
    EXPECT_EQ(date.month, c.month) << c.days;
    EXPECT_EQ(date.day, c.day) << c.days;
    EXPECT_EQ(CivilCalendar::DayOfWeek(c.days), c.dayOfWeek) << c.days;
    EXPECT_EQ(CivilCalendar::DaysFromDate(c.year, c.month, c.day), c.days) << c.days;
  }
}

// The same answers as QDate over the whole range a date-time value may take (about
// 273,000 years either side), in steps that visit every day of the week, month and
// 400-year cycle.
TEST(CivilCalendarTest, AgreesWithQDateEverywhere) {
  for (qint64 days = -100000000; days <= 100000000; days += 997) {
    const QDate expected = QDate::fromJulianDay(kEpoch + days);
    const CivilCalendar::Date date = CivilCalendar::DateFromDays(days);
    ASSERT_EQ(date.year, expected.year()) << days;
    ASSERT_EQ(date.month, expected.month()) << days;
    ASSERT_EQ(date.day, expected.day()) << days;
    ASSERT_EQ(CivilCalendar::DayOfWeek(days), expected.dayOfWeek()) << days;
    ASSERT_EQ(CivilCalendar::DaysFromDate(date.year, date.month, date.day), days);
  }
  for (qint64 days = -800000; days <= 800000; ++days) {
    const QDate expected = QDate::fromJulianDay(kEpoch + days);
    const CivilCalendar::Date date = CivilCalendar::DateFromDays(days);
    ASSERT_EQ(date.year, expected.year()) << days;
    ASSERT_EQ(date.month, expected.month()) << days;
    ASSERT_EQ(date.day, expected.day()) << days;
  }
}

TEST(CivilCalendarTest, ValidityMatchesQDate) {
  for (int year : {-401, -5, -4, -1, 0, 1, 4, 100, 1900, 2000, 2023, 2024, 9999}) {
    for (int month = 0; month <= 13; ++month) {
      for (int day = 0; day <= 32; ++day) {
        EXPECT_EQ(CivilCalendar::IsValid(year, month, day), QDate(year, month, day).isValid())
            << year << "-" << month << "-" << day;
      }
    }
  }
}

}  // namespace
