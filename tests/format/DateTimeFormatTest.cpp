/*
 * Checks the path from a day number, whose whole part counts days from 1899-12-30 and whose
 * fraction is the time of day, through a pattern and a locale to text, and the path back. Tables
 * of cases go through one helper that compares the QString text and the appended UTF-8 bytes with
 * the same expected string. Other tests check the calendar parts in between, which come either
 * from a day number or directly from stored ISO text. The default QLocale is shared state: a
 * format takes its settings from it when built, so each test sets the locale before it creates a
 * format.
 */
#include "DateTimeFormat.h"

#include "CivilCalendar.h"
#include "LocaleGuard.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <string>
#include <tuple>

namespace {

using testsupport::LocaleGuard;

// 2024-02-29, a Thursday, at 13:30:00.
constexpr double kLeapDayAfternoon = 45351.5625;
// One day has 24 * 60 * 60 * 1000 = 86,400,000 milliseconds, so adding 7 * kMsec to a value moves
// it 7 ms later when the value is zero or positive.
constexpr double kMsec = 1.0 / 86400000.0;

// Holds pointers only, so any std::string behind pattern or expected must outlive the table. Both
// texts are UTF-8. An empty expected text means the value can't be shown, as with NaN.
struct Case {
  const char* name;
  const char* pattern;
  double value;
  const char* expected;
};

// Every case is written both as a QString and as the export's UTF-8 bytes.
void ExpectAll(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c->pattern), c->value).toStdString(), c->expected)
        << c->name << " [" << c->pattern << "]";
    // Built anew for each case, after the calling test has set its locale, because the pattern is
    // bound to the locale's settings at construction.
    const DateTimeFormat format(QString::fromUtf8(c->pattern));
    // The marker proves that AppendUtf8 adds to what the string already holds. For a value that
    // can't be shown, the result must be exactly "<", with nothing added or cleared.
    std::string utf8 = "<";
    format.AppendUtf8(utf8, c->value);
    EXPECT_EQ(utf8, std::string("<") + c->expected) << c->name << " [" << c->pattern << "] UTF-8";
  }
}

// An empty pattern writes the short date, and adds the long time only when the time has a nonzero
// hour, minute or second. For -1.25 the whole part gives day -1, 12/29, and the fraction 0.25 is
// counted forward from midnight, giving 6:00 AM. 0.9999999999 of a day is within a hundredth of a
// millisecond of midnight, so it rounds to day 1 with no time left to show.
TEST(DateTimeFormatTest, DefaultFormatEnUs) {
  LocaleGuard locale("en_US");
  const Case cases[] = {
      {"null date", "", 0.0, "12/30/1899"},
      {"c is the empty pattern", "c", 0.0, "12/30/1899"},
      {"noon adds the long time", "", 0.5, "12/30/1899 12:00:00 PM"},
      {"morning", "", 1.25, "12/31/1899 6:00:00 AM"},
      {"negative whole part, fraction counts forward", "", -1.25, "12/29/1899 6:00:00 AM"},
      {"negative fraction only stays on day 0", "", -0.5, "12/30/1899 12:00:00 PM"},
      {"first day of 1900", "", 2.0, "1/1/1900"},
      {"year 2000", "", 36526.0, "1/1/2000"},
      {"leap day", "", kLeapDayAfternoon, "2/29/2024 1:30:00 PM"},
      {"milliseconds alone leave the time out", "", 45351.0 + 500 * kMsec, "2/29/2024"},
      {"rounds up into the next day", "", 0.9999999999, "12/31/1899"},
      {"midnight in 12-hour clock", "", 45351.0 + 1.0 / 86400.0, "2/29/2024 12:00:01 AM"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(DateTimeFormatTest, PatternFieldsEnUs) {
  LocaleGuard locale("en_US");
  // 7 ms past 13:30:00, so "z" must give 7 and "zzz" 007. A value with no milliseconds could not
  // tell the padding of a nonzero number apart.
  const double withMsecs = kLeapDayAfternoon + 7 * kMsec;
  // The letter m depends on its context: after an hour field it means minutes, even with a quoted
  // literal between them, and otherwise the month. So "hh:mm" gives 13:30 while "mm/dd" gives
  // 02/29. An am/pm field also changes an hour written before it: "h" alone shows 0 at midnight,
  // but "h am/pm" shows 12.
  const Case cases[] = {
      {"iso-like", "yyyy-mm-dd hh:nn:ss", kLeapDayAfternoon, "2024-02-29 13:30:00"},
      {"short fields", "d/m/yy", kLeapDayAfternoon, "29/2/24"},
      {"padded fields", "dd.mm.yyyy", 45292.0, "01.01.2024"},
      {"early year padded to four digits", "yyyy-m-d", -692073.0, "0005-3-1"},
      {"year past 9999 keeps its digits", "yyyy", 3000000.0, "10113"},
      {"year before year 1", "yyyy", -693594.0, "-0001"},
      {"two-digit year keeps its zero", "yy", 38537.0, "05"},
      {"milliseconds of zero", "z zzz", kLeapDayAfternoon, "0 000"},
      {"two-digit year of 1899", "yy", 0.0, "99"},
      {"single y is two digits", "y", 0.0, "99"},
      {"day names", "ddd dddd", kLeapDayAfternoon, "Thu Thursday"},
      {"month names", "mmm mmmm", kLeapDayAfternoon, "Feb February"},
      {"upper case letters", "DD MMM YYYY", kLeapDayAfternoon, "29 Feb 2024"},
      {"m after h is minutes", "hh:mm", kLeapDayAfternoon, "13:30"},
      {"m after h across a literal", "h 'h' mm", kLeapDayAfternoon, "13 h 30"},
      {"m not after h is the month", "mm/dd", kLeapDayAfternoon, "02/29"},
      {"n is always minutes", "n nn", 45351.0 + 5.0 / 1440.0, "5 05"},
      {"seconds", "s ss", 45351.0 + 7.0 / 86400.0, "7 07"},
      {"milliseconds", "z zzz", withMsecs, "7 007"},
      {"am/pm lower", "h:mm am/pm", kLeapDayAfternoon, "1:30 pm"},
      {"AM/PM upper", "hh:mm AM/PM", kLeapDayAfternoon, "01:30 PM"},
      {"a/p", "h:mm a/p", kLeapDayAfternoon, "1:30 p"},
      {"A/P morning", "h A/P", 45351.25, "6 A"},
      {"locale am/pm", "h ampm", kLeapDayAfternoon, "1 PM"},
      {"midnight is 12 am", "h am/pm", 45351.0, "12 am"},
      {"noon is 12 pm", "h am/pm", 45351.5, "12 pm"},
      {"24-hour without am/pm", "h", 45351.0, "0"},
      {"short time", "t", kLeapDayAfternoon, "1:30 PM"},
      {"long time", "tt", kLeapDayAfternoon, "1:30:00 PM"},
      {"short date", "ddddd", kLeapDayAfternoon, "2/29/2024"},
      {"long date", "dddddd", kLeapDayAfternoon, "Thursday, February 29, 2024"},
      {"single-quoted literal", "'Day' d", kLeapDayAfternoon, "Day 29"},
      {"double-quoted literal keeps letters", "\"h:m\" h", kLeapDayAfternoon, "h:m 13"},
      {"other characters stand for themselves", "[d]-#", kLeapDayAfternoon, "[29]-#"},
      {"c then a literal", "c '|' d", kLeapDayAfternoon, "2/29/2024 1:30:00 PM | 29"},
      {"c at midnight then a literal", "c '|' d", 45351.0, "2/29/2024 | 29"},
      {"c twice", "c/c", 45351.0, "2/29/2024/2/29/2024"},
      {"literal longer than eight bytes", "'Recorded on the' d", kLeapDayAfternoon,
       "Recorded on the 29"},
      {"separator and literal run together", "yyyy/' is the year'", kLeapDayAfternoon,
       "2024/ is the year"},
      {"long literal after c at midnight", "c' local time'", 45351.0, "2/29/2024 local time"},
      {"long literal after c", "c' local time'", kLeapDayAfternoon,
       "2/29/2024 1:30:00 PM local time"},
      {"literal, then c at midnight", "'at 'c", 45351.0, "at 2/29/2024"},
      {"not a number", "c", std::nan(""), ""},
      {"out of range", "c", 1e9, ""},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// A slash in a pattern stands for the locale's date separator, so "dd/mm/yyyy" gives 29.02.2024 in
// German. The dots in "d. mmmm yyyy" are plain characters and stay as they are.
TEST(DateTimeFormatTest, SeparatorsAndFormatsFollowTheLocale) {
  {
    LocaleGuard locale("de_DE");
    const Case cases[] = {
        {"de null date", "", 0.0, "30.12.1899"},
        {"de noon, 24-hour clock", "", 0.5, "30.12.1899 12:00:00"},
        {"de date separator", "dd/mm/yyyy", kLeapDayAfternoon, "29.02.2024"},
        {"de month name", "d. mmmm yyyy", kLeapDayAfternoon, "29. Februar 2024"},
    };
    ExpectAll(std::begin(cases), std::end(cases));
  }
  {
    LocaleGuard locale("fr_FR");
    // The accented letter in the month name takes two bytes in UTF-8, so code that took a name's
    // character count for its byte length would cut the text short.
    const Case cases[] = {
        {"fr null date", "", 0.0, "30/12/1899"},
        {"fr month name beyond ASCII", "d mmmm yyyy", kLeapDayAfternoon, "29 f\u00e9vrier 2024"},
    };
    ExpectAll(std::begin(cases), std::end(cases));
  }
}

// The export's compiled form writes into a fixed buffer; a pattern whose text may not
// fit it writes the same bytes another way.
TEST(DateTimeFormatTest, PatternLongerThanTheCompiledBufferWritesTheSameText) {
  LocaleGuard locale("en_US");
  // Parentheses are needed here: they ask for 300 copies of 'x', whereas braces would make a
  // string of two characters.
  const std::string words(300, 'x');
  const std::string pattern = "'" + words + "' dddd d mmmm yyyy";
  const std::string expected = words + " Thursday 29 February 2024";
  // The strings above are named variables because the table keeps only their c_str() pointers. The
  // full text is 326 bytes: the 300-byte literal and 26 more for the date.
  const Case cases[] = {{"300-byte literal", pattern.c_str(), kLeapDayAfternoon, expected.c_str()}};
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(DateTimeFormatTest, DecodeFollowsTheDayNumberConvention) {
  DateTimeFormat::Parts p;
  // Truncation toward zero gives day -1, not -2, so the date is the 29th. The remaining quarter of
  // a day is 06:00 on that date, not 18:00 on the day before.
  ASSERT_TRUE(DateTimeFormat::Decode(-1.25, p));
  EXPECT_EQ(p.year, 1899);
  EXPECT_EQ(p.month, 12);
  EXPECT_EQ(p.day, 29);
  EXPECT_EQ(p.hour, 6);
  EXPECT_EQ(p.DayOfWeek(), 5) << "1899-12-29 was a Friday";
  // The same parts object is filled again. 999 ms must stay in msec and not round the second up to
  // 1.
  ASSERT_TRUE(DateTimeFormat::Decode(kLeapDayAfternoon + 999 * kMsec, p));
  EXPECT_EQ(p.second, 0);
  EXPECT_EQ(p.msec, 999);
  // An infinite value has no calendar date, so Decode reports failure through its return value and
  // the parts must not be used.
  EXPECT_FALSE(DateTimeFormat::Decode(std::numeric_limits<double>::infinity(), p));
}

// The stored form read straight into parts gives what decoding its day number gives;
// any other text is left to the long way.
TEST(DateTimeFormatTest, DecodeIsoGivesTheDecodedPartsOfTheStoredForm) {
  // Year 0 can mark a refused text because the calendar has no such year; "0000-01-01" is itself
  // one of the refused texts. Fields left out of a row are zero, so a date without a time expects
  // midnight.
  struct Case {
    const char* text;
    int year, month, day, hour, minute, second;  // year 0: not read
  };
  const Case cases[] = {
      {"2024-02-29 13:30:00", 2024, 2, 29, 13, 30, 0},
      {"2024-02-29", 2024, 2, 29, 0, 0, 0},
      {"1899-12-30 00:00:00", 1899, 12, 30, 0, 0, 0},
      {"1899-12-29 06:00:00", 1899, 12, 29, 6, 0, 0},
      {"0001-01-01 00:00:01", 1, 1, 1, 0, 0, 1},
      {"1752-09-03", 1752, 9, 3, 0, 0, 0},
      {"9999-12-31 23:59:59", 9999, 12, 31, 23, 59, 59},
      {"2000-02-29", 2000, 2, 29, 0, 0, 0},
      {"1900-02-29", 0},
      {"2023-02-29", 0},
      {"2024-13-01", 0},
      {"2024-00-10", 0},
      {"0000-01-01", 0},
      {"2024-06-30 24:00:00", 0},
      {"2024-06-30 23:60:00", 0},
      {"2024-06-30 23:59:60", 0},
      {"2024-06-30T12:00:00", 0},
      {"2024-06-30 12:00", 0},
      {"2024-06-30 12:00:00.5", 0},
      {" 2024-06-30", 0},
      {"2024-6-30 ", 0},
      {"2024/06/30", 0},
      {"2024-06-3x", 0},
      // Bytes just outside the digits, and ones that overflow when checked together.
      {"2024-06-3:", 0},
      {"2024-06-/0", 0},
      {"2024-06-30 12:00:0?", 0},
      {"2024-06-30 1@:00:00", 0},
      {"\xff\xfa\x32\x34-06-30", 0},
      {"2024-06-30 12:00:\xfa\x30", 0},
      {"2024-06-30 12-00-00", 0},
      {"2024:06:30", 0},
      {"2024-06-30 12:000:0", 0},
      {"2024-06-30\t12:00:00", 0},
      {"12:00:00", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    DateTimeFormat::Parts parts;
    const bool read = DateTimeFormat::DecodeIso(c.text, parts);
    ASSERT_EQ(read, c.year != 0) << c.text;
    // A refused text has no parts to compare, so only the return value is checked for it.
    if (!read) continue;
    // The time is passed as milliseconds: 13:30:00 becomes (13 * 60 + 30) * 60 * 1000 =
    // 48,600,000. Date and time can't just be added as a sum, because before day 0 the fraction
    // points away from zero: 1899-12-29 06:00 is -1.25, not -0.75.
    const double value =
        CivilCalendar::Compose(CivilCalendar::DaysFromDate(c.year, c.month, c.day),
                               ((c.hour * 60LL + c.minute) * 60 + c.second) * 1000);
    DateTimeFormat::Parts decoded;
    ASSERT_TRUE(DateTimeFormat::Decode(value, decoded)) << c.text;
    // Comparing tuples checks all eight values at once. The day of the week is asked for through
    // DayOfWeek() on both sides, since parts read from stored text must work it out from the date.
    EXPECT_EQ(std::make_tuple(parts.year, parts.month, parts.day, parts.DayOfWeek(), parts.hour,
                              parts.minute, parts.second, parts.msec),
              std::make_tuple(decoded.year, decoded.month, decoded.day, decoded.DayOfWeek(),
                              decoded.hour, decoded.minute, decoded.second, decoded.msec))
        << c.text;
    // The comparison above would also pass if both decoders made the same mistake, so the year and
    // second are checked against the table as well.
    EXPECT_EQ(parts.year, c.year) << c.text;
    EXPECT_EQ(parts.second, c.second) << c.text;
  }
}

// The export's compiled program writes what the token walk writes, for every pattern
// field, the formats of each locale, runs of two-digit fields longer than one step
// holds, long literals between fields, and the years and hours at the ends of their
// ranges. Years the program does not write (beyond 9999, before 1) take the walk.
TEST(DateTimeFormatTest, CompiledTextIsTheTokenWalksText) {
  const char* const patterns[] = {
      "",
      "ddddd",
      "dddddd",
      "t",
      "tt",
      "yyyy-mm-dd hh:nn:ss",
      "dd.mm.yy hh:nn:ss",
      "yyyymmddhhnnss",
      "d/m/yy h:n:s",
      "hh:nn:ss am/pm",
      "h:nn A/P",
      "h ampm",
      "dddd d mmmm yyyy",
      "ddd dd mmm yy",
      "'Recorded on the' dd 'at' hh:nn:ss",
      "yyyy' and a literal longer than a step's tail 'mm",
      "c z zzz",
      "c'|'c",
      "tt c",
  };
  // The whole-number days are -693593 for 0001-01-01 and 2958465 for 9999-12-31, both exact as
  // doubles.
  const double days0001 = static_cast<double>(CivilCalendar::DaysFromDate(1, 1, 1));
  const double days9999 = static_cast<double>(CivilCalendar::DaysFromDate(9999, 12, 31));
  // The times sit on the edges of the 12-hour clock: 43199 s is 11:59:59, the last second of AM,
  // and 46799 s is 12:59:59, the last second shown with hour 12 before it goes back to 1. Year 999
  // needs a leading zero under "yyyy".
  const double values[] = {
      0.0,                           // 1899-12-30, midnight
      0.5,                           // noon
      -1.25,                         // before the epoch
      kLeapDayAfternoon,             // 13:30
      45351.0 + 1.0 / 86400.0,       // 00:00:01
      45351.0 + 43199.0 / 86400.0,   // 11:59:59
      45351.0 + 46799.0 / 86400.0,   // 12:59:59
      45351.0 + 86399999 * kMsec,    // 23:59:59.999
      days0001,                      // 0001-01-01 00:00
      days9999 + 86399.0 / 86400.0,  // 9999-12-31 23:59:59
      static_cast<double>(CivilCalendar::DaysFromDate(999, 7, 4)) + 0.75,
      days9999 + 1.0,  // 10000-01-01
      days0001 - 1.0,  // the year before 1
  };
  for (const char* name : {"C", "en_US", "de_DE", "fr_FR", "ja_JP"}) {
    LocaleGuard locale(name);
    for (const char* pattern : patterns) {
      // One format object writes all the values in turn, so nothing from one value, such as a time
      // left out at midnight, may carry over to the next.
      const DateTimeFormat format{QString::fromUtf8(pattern)};
      for (const double value : values) {
        std::string utf8 = "<";
        format.AppendUtf8(utf8, value);
        // Format supplies the expected text here, so this shows only that the two writers agree.
        // The correct wording is fixed by the tables in the other tests.
        EXPECT_EQ(utf8, "<" + format.Format(value).toStdString())
            << name << " [" << pattern << "] " << value;
      }
    }
  }
}

// Parts read from the stored form carry no day of the week; a pattern that names the day
// works it out, and one that does not writes the same as before.
TEST(DateTimeFormatTest, StoredFormWritesDayNamesOnlyWhereThePatternHasThem) {
  LocaleGuard locale("en_US");
  struct Case {
    const char* stored;
    const char* pattern;
    const char* expected;
  };
  // The same stored text appears with and without a day name, which shows that the name is worked
  // out only from the date. The last two rows are a Sunday and a Monday, where the day number goes
  // from 7 back to 1.
  const Case cases[] = {
      {"0001-01-01", "dddd d mmmm yyyy", "Monday 1 January 0001"},
      {"0001-01-01", "d mmmm yyyy", "1 January 0001"},
      {"9999-12-31 23:59:59", "ddd mm/dd/yyyy hh:nn:ss", "Fri 12/31/9999 23:59:59"},
      {"9999-12-31 23:59:59", "", "12/31/9999 11:59:59 PM"},
      {"1899-12-30", "dddd", "Saturday"},
      {"2024-02-29 13:30:00", "ddd c", "Thu 2/29/2024 1:30:00 PM"},
      {"2024-02-29 13:30:00", "c", "2/29/2024 1:30:00 PM"},
      {"2024-02-29 00:00:00", "dddddd", "Thursday, February 29, 2024"},
      {"2024-03-03 12:00:00", "dddd h am/pm", "Sunday 12 pm"},
      {"2024-03-04 00:00:00", "dddd h am/pm", "Monday 12 am"},
  };
  for (const Case& c : cases) {
    DateTimeFormat::Parts parts;
    ASSERT_TRUE(DateTimeFormat::DecodeIso(c.stored, parts)) << c.stored;
    const DateTimeFormat format{QString::fromLatin1(c.pattern)};
    std::string utf8;
    // This overload takes the parts themselves, so stored text can be written without first
    // becoming a day number.
    format.AppendUtf8(utf8, parts);
    EXPECT_EQ(utf8, c.expected) << c.stored << " [" << c.pattern << "]";
  }
}

TEST(DateTimeFormatTest, CompiledPatternKeepsItsSettings) {
  LocaleGuard locale("en_US");
  const DateTimeFormat format("");
  // The order matters: the format above was built under en_US and must keep its month order and
  // 12-hour clock, while FormatDateTime below reads the default at the time of the call.
  QLocale::setDefault(QLocale("de_DE"));
  EXPECT_EQ(format.Format(0.5).toStdString(), "12/30/1899 12:00:00 PM");
  EXPECT_EQ(FormatDateTime("", 0.5).toStdString(), "30.12.1899 12:00:00")
      << "the free function follows the new default locale";
}

}  // namespace

namespace {

// Text read back through a pattern under a locale; expected -1e9 when nothing is read.
struct ReadCase {
  const char* locale;
  const char* pattern;
  const char* text;
  double expected;
};

// 1962-07-05 is day 22832; 2024-02-29 day 45351.
TEST(DateTimeFormatTest, ReadTakesTextAsThePatternShowsIt) {
  constexpr double kNone = -1e9;
  // Reading is more lenient than writing: extra spaces, letter case, a missing leading zero and a
  // full month name in place of a short one are accepted. Leftover text, a missing year, an
  // impossible date and hour 13 with PM are refused. A time alone gives just the fraction, so
  // 13:30:00 reads as 0.5625, and the two-digit year 24 reads as 2024.
  const ReadCase cases[] = {
      {"C", "ddddd", "5 Jul 1962", 22832},
      {"C", "ddddd", "  05 jul 1962 ", 22832},
      {"C", "ddddd", "5 July 1962", 22832},
      {"C", "ddddd", "5   Jul   1962", 22832},
      {"C", "ddddd", "5 Jul", kNone},
      {"C", "ddddd", "31 Feb 1962", kNone},
      {"C", "ddddd", "5 Jux 1962", kNone},
      {"C", "ddddd", "5 Jul 1962 x", kNone},
      {"C", "c", "29 Feb 2024 13:30:00", kLeapDayAfternoon},
      {"C", "c", "29 Feb 2024", 45351},
      {"C", "tt", "13:30:00", 0.5625},
      {"C", "tt", "24:00:00", kNone},
      {"en_US", "ddddd", "2/29/2024", 45351},
      {"en_US", "ddddd", "2/30/2024", kNone},
      {"en_US", "c", "2/29/2024 1:30:00 PM", kLeapDayAfternoon},
      {"en_US", "c", "2/29/2024 1:30:00 pm", kLeapDayAfternoon},
      {"en_US", "tt", "12:00:00 AM", 0},
      {"en_US", "tt", "13:30:00 PM", kNone},
      {"de_DE", "ddddd", "29.02.2024", 45351},
      {"de_DE", "c", "29.2.2024 13:30:00", kLeapDayAfternoon},
      {"C", "dddd d mmmm yy", "Thursday 29 February 24", 45351},
      {"C", "yyyy-mm-dd hh:nn:ss.zzz", "1899-12-29 06:00:00.000", -1.25},
  };
  for (const ReadCase& c : cases) {
    LocaleGuard locale(c.locale);
    const auto read =
        DateTimeFormat(QString::fromLatin1(c.pattern)).Read(QString::fromUtf8(c.text));
    SCOPED_TRACE(std::string(c.locale) + " [" + c.pattern + "] '" + c.text + "'");
    // Exact comparison of doubles works here because the marker is copied into the table without
    // any arithmetic.
    if (c.expected == kNone) {
      // The message after << is evaluated only when the check fails, that is, when a value was
      // read, so an empty optional is never dereferenced.
      EXPECT_FALSE(read.has_value()) << *read;
    } else {
      ASSERT_TRUE(read.has_value());
      // Half a millisecond allows for the rounding of fractions such as 13:30 in binary, yet still
      // tells neighbouring milliseconds apart.
      EXPECT_NEAR(*read, c.expected, kMsec / 2);
    }
  }
}

// Whatever a pattern writes, it reads back.
TEST(DateTimeFormatTest, ReadGivesBackWhatFormatWrote) {
  for (const char* name : {"C", "en_US", "de_DE", "fr_FR", "ja_JP"}) {
    LocaleGuard locale(name);
    for (const char* pattern : {"ddddd", "c", "tt"}) {
      const DateTimeFormat format{QString::fromLatin1(pattern)};
      // 36525.999988425924 is 1999-12-31 23:59:59, one second before the date changes, and -700.25
      // is 06:00 on a day before the epoch.
      for (double value : {0.0, 22832.0, kLeapDayAfternoon, 36525.999988425924, -700.25}) {
        // Keeps only what the pattern can show, since the rest is lost in the text. For -700.25
        // the date pattern keeps -700 and the time pattern 0.25. std::floor would give -701, the
        // wrong day, because the fraction of a negative value doesn't move its date.
        const double kept = QLatin1String(pattern) == QLatin1String("ddddd") ? std::trunc(value)
                            : QLatin1String(pattern) == QLatin1String("tt")
                                ? std::fabs(value - std::trunc(value))
                                : value;
        const QString text = format.Format(kept);
        const auto read = format.Read(text);
        ASSERT_TRUE(read.has_value())
            << name << " " << pattern << " '" << text.toStdString() << "'";
        EXPECT_NEAR(*read, kept, kMsec)
            << name << " " << pattern << " '" << text.toStdString() << "'";
      }
    }
  }
}

}  // namespace
