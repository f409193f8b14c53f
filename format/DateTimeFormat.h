#pragma once
#include "FormatSettings.h"
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Date-time formatting with the regional settings (FormatSettings).
//
// A date-time value is a number of days since 1899-12-30, the time of day as the
// fraction. Before that day the whole part is negative and the fraction still counts
// forward into the day: -1.25 is 1899-12-29 06:00. The time is rounded to the
// millisecond; a time that rounds to 24:00 is 00:00 of the next day.
//
// Pattern notation (letters in either case):
//   d dd        day of month, without / with leading zero
//   ddd dddd    short / long day name          ddddd dddddd  short / long date format
//   m mm        month, or minutes when the nearest field before it (separators and
//               literals aside) is an hour: "h:mm" shows minutes, "d/m" the month
//   mmm mmmm    short / long month name
//   yy yyyy     two-digit / at least four-digit year (y alone is yy, yyy is yyyy)
//   h hh        hour; 12-hour clock when the pattern holds an am/pm field
//   n nn        minutes            s ss   seconds           z zzz   milliseconds
//   am/pm a/p   "am"/"pm" or "a"/"p", in the letter case written in the pattern
//   ampm        the locale's AM or PM text
//   c           short date, then a blank and the long time; the blank and the time
//               are left out when hours, minutes and seconds are all 0
//   t tt        short / long time format
//   /  :        the locale's date / time separator
//   '...' "..." literal text; every other character stands for itself.
// An empty pattern means "c". In en_US a value of 0 gives "12/30/1899" and 0.5 gives
// "12/30/1899 12:00:00 PM"; in de_DE they are "30.12.1899" and "30.12.1899 12:00:00".
// Values that are not finite or lie beyond 100 million days give an empty text.

QString FormatDateTime(const QString& pattern, double value);

// A pattern parsed once, for formatting many values with the settings it was made
// with.
class DateTimeFormat {
public:
  explicit DateTimeFormat(const QString& pattern, std::shared_ptr<const FormatSettings> settings =
                                                      FormatSettings::Current());
  ~DateTimeFormat();
  DateTimeFormat(DateTimeFormat&&) noexcept;
  DateTimeFormat& operator=(DateTimeFormat&&) noexcept;

  QString Format(double value) const;
  // Reads text written as this pattern shows a value, with the same settings (the reverse
  // of Format): one or two digits for a day, month, hour, minute or second, one to four
  // for a year ("yy": two, taken in 1950..2049), one to three for milliseconds; a month
  // name short or long and a day name (passed over) in any letter case; the am/pm texts;
  // the separators; literal text, where a blank stands for any run of blanks. "c" reads
  // the short date, then optionally blanks and the long time. Blanks around the text are
  // ignored. Nothing when the text does not match or names an impossible date or time.
  std::optional<double> Read(QStringView text) const;
  void AppendTo(QString& out, double value) const;
  // The same text appended as UTF-8 bytes.
  void AppendUtf8(std::string& out, double value) const;

  // The calendar fields of a date-time value (see the convention above); false when
  // the value is out of range.
  struct Parts {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    // 1 = Monday .. 7 = Sunday. Worked out from the date when asked for: most patterns
    // print no day name, and the export decodes a value per row.
    int DayOfWeek() const;
  };
  static bool Decode(double value, Parts& parts);
  // The parts of a date-time written "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" exactly (the
  // form stored date-times nearly always have), read without the day number in between:
  // the parts Decode gives for the value that text stands for. False for any other text
  // (blanks, "T", fractions of a second, other widths, an impossible date or time),
  // which is then to be read the long way.
  static bool DecodeIso(std::string_view text, Parts& parts);
  // The text of a value already decoded (Decode's parts), as UTF-8 bytes.
  void AppendUtf8(std::string& out, const Parts& parts) const;

  struct Token;

private:
  DateTimeFormat(const QString& pattern, std::shared_ptr<const FormatSettings> settings, int depth);
  void Parse(int depth);
  template <typename Sink>
  void AppendParts(Sink& out, const Parts& parts) const;
  struct Utf8Program;
  void CompileUtf8() const;
  const DateTimeFormat& Nested(int which) const;
  struct Reading;
  using ReadOn = std::function<bool(qsizetype, Reading&)>;
  bool Match(size_t token, QStringView text, qsizetype pos, Reading reading,
             const ReadOn& then) const;

  QString m_pattern;
  std::shared_ptr<const FormatSettings> m_settings;
  std::vector<Token> m_tokens;
  bool m_twelveHour = false;
  // Locale formats that "c", "ddddd", "dddddd", "t" and "tt" stand for, parsed when
  // the pattern uses them: short date, long date, short time, long time.
  std::unique_ptr<DateTimeFormat> m_nested[4];
  // The pattern with its nested formats flattened into byte-level steps (texts already
  // in UTF-8), for the export's millions of cells; made at the first UTF-8 text, so a
  // format is not to be shared between threads.
  mutable std::unique_ptr<Utf8Program> m_utf8;
};
