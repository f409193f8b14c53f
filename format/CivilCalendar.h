#pragma once
#include <QtGlobal>

// Gregorian calendar arithmetic on day numbers (days since 1899-12-30, the date-time
// epoch), extended backwards without limit. Years are numbered as QDate numbers them:
// there is no year 0, and -1 is the year before 1.
//
// Every stored date-time of a table walk passes through here twice (read, then
// formatted), so this is plain integer arithmetic rather than QDate's calendar system
// lookups.
namespace CivilCalendar {

struct Date {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

bool IsValid(int year, int month, int day);
// The day number of a valid date.
qint64 DaysFromDate(int year, int month, int day);
Date DateFromDays(qint64 days);
// 1 = Monday .. 7 = Sunday.
int DayOfWeek(qint64 days);
// The date-time value of day `days` at `ms` milliseconds into it: before the epoch the
// fraction still counts forward into the day, so it is subtracted (-1.25 is 1899-12-29
// 06:00).
double Compose(qint64 days, qint64 ms);

}  // namespace CivilCalendar
