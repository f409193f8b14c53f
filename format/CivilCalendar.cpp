/*
 * Converts between dates and day numbers, checks dates, finds weekdays and joins a day with its
 * milliseconds. DaysFromDate and DateFromDays are inverses built on the same era and month
 * formulas, so a change to one needs its match in the other. DaysFromDate checks nothing itself;
 * IsValid is the test to make first.
 */
#include "CivilCalendar.h"

// The arithmetic works on astronomical years (year 0 exists) counted from March, so
// that the leap day ends the year; 400-year eras repeat exactly (146097 days).

namespace {

constexpr qint64 kDaysPerEra = 146097;
// Day number of 0000-03-01 (astronomical) relative to 1899-12-30.
constexpr qint64 kMarchFirstOfYearZero = -693899;

// Year -1 becomes 0, -2 becomes -1, which closes the gap before year 1 for the leap and era
// arithmetic; NumberedYear undoes it.
int AstronomicalYear(int year) { return year < 0 ? year + 1 : year; }
int NumberedYear(qint64 astronomical) {
  return static_cast<int>(astronomical <= 0 ? astronomical - 1 : astronomical);
}

bool IsLeap(qint64 astronomical) {
  return astronomical % 4 == 0 && (astronomical % 100 != 0 || astronomical % 400 == 0);
}

// Rounds down for a positive b, where / rounds towards zero: -1 over 400 gives -1, so the year
// within the era stays in 0..399.
qint64 FloorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

bool CivilCalendar::IsValid(int year, int month, int day) {
  if (year == 0 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int length = month == 2 && IsLeap(AstronomicalYear(year)) ? 29 : kLengths[month - 1];
  return day <= length;
}

qint64 CivilCalendar::DaysFromDate(int year, int month, int day) {
  const qint64 y = AstronomicalYear(year) - (month <= 2 ? 1 : 0);
  const qint64 era = FloorDiv(y, 400);
  const qint64 yearOfEra = y - era * 400;                           // 0..399
  const qint64 monthFromMarch = month > 2 ? month - 3 : month + 9;  // 0..11
  // (153 * m + 2) / 5 is the number of days before month m: 31 for April (m = 1), 61 for May (m =
  // 2).
  const qint64 dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
  const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPerEra + dayOfEra + kMarchFirstOfYearZero;
}

CivilCalendar::Date CivilCalendar::DateFromDays(qint64 days) {
  const qint64 z = days - kMarchFirstOfYearZero;
  const qint64 era = FloorDiv(z, kDaysPerEra);
  const qint64 dayOfEra = z - era * kDaysPerEra;  // 0..146096
  // Takes the leap days out before dividing by 365. The last term serves the era's final day:
  // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const qint64 yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
  Date date;
  date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  date.year = NumberedYear(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

// The + 7 keeps days before the epoch from going negative: day -1 gives (-1 + 7 + 5) % 7 = 4, so
// 5, a Friday.
int CivilCalendar::DayOfWeek(qint64 days) {
  // Day 0, 1899-12-30, was a Saturday.
  const qint64 fromMonday = (days % 7 + 7 + 5) % 7;
  return static_cast<int>(fromMonday) + 1;
}

double CivilCalendar::Compose(qint64 days, qint64 ms) {
  const double fraction = static_cast<double>(ms) / 86400000.0;
  return days < 0 ? static_cast<double>(days) - fraction : static_cast<double>(days) + fraction;
}
