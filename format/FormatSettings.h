#pragma once
#include <QLocale>
#include <QString>
#include <array>
#include <memory>

// The regional settings that number, currency and date-time formatting read, taken
// once from a QLocale. Date and time formats are held in the date-time pattern
// notation of FormatDateTime (d m y h n s z am/pm, "/" and ":" standing for the
// separators), translated from the locale's own notation:
// - a two-digit year in the short date format is widened to four digits, so that
//   dates far from today (a null date is 1899-12-30) stay readable: en_US gives
//   "m/d/yyyy";
// - the time zone is left out of the long time format (a stored date-time has none):
//   en_US gives "h:nn:ss ampm", de_DE "hh:nn:ss";
// - the date separator is the first punctuation between the short date's fields, the
//   time separator the first between the long time's fields; "/" and ":" when the
//   locale puts only blanks or letters there.
class FormatSettings {
public:
  static FormatSettings FromLocale(const QLocale& locale);

  // The settings of the default locale (QLocale(), i.e. LANG / LC_ALL unless a test
  // calls QLocale::setDefault). Recomputed only when the default locale changes; the
  // returned object stays valid for as long as it is held.
  static std::shared_ptr<const FormatSettings> Current();

  QLocale locale;
  QString decimalSeparator;
  QString thousandSeparator;
  QString currencySymbol;
  QString dateSeparator;
  QString timeSeparator;
  QString shortDateFormat;
  QString longDateFormat;
  QString shortTimeFormat;
  QString longTimeFormat;
  QString amText;
  QString pmText;
  std::array<QString, 12> shortMonthNames;  // [0] = January
  std::array<QString, 12> longMonthNames;
  std::array<QString, 7> shortDayNames;  // [0] = Monday, as QDate::dayOfWeek() - 1
  std::array<QString, 7> longDayNames;

  // A locale date or time format (QDate/QTime notation) in the pattern notation above.
  static QString TranslateQtFormat(const QString& qtFormat, const QString& dateSeparator,
                                   const QString& timeSeparator, bool widenYear);
};
