#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Date-times are stored as ISO 8601 text and handed out as a number: days since
// 1899-12-30, the time of day as the fraction. For dates before that day the whole
// part is negative and the fraction still counts forward into the day, subtracted
// (-1.25 is 1899-12-29 06:00). Milliseconds are the finest unit kept.
namespace TDateTimeText {

enum Kind { Date, Time, DateTime };

// The number for day `days` (since 1899-12-30) at `ms` milliseconds into the day: the
// value Parse gives for that date and time.
double Compose(qint64 days, qint64 ms);

// The part of a date-time value that a kind keeps: a date drops the time of day, a time
// the day (a time is a fraction of one day).
double Keep(double value, Kind kind);
// The years a stored date-time may have: the text form holds four digits, so a value
// outside them could not be written and read back.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
// True when the value, rounded to the millisecond, falls in years kFirstYear..kLastYear.
bool InRange(double value);

// Reads "YYYY-MM-DD", "HH:MM[:SS[.fff]]" and "YYYY-MM-DD[ T]HH:MM[:SS[.fff]]"
// (surrounding blanks ignored). Any of these forms is accepted for any kind; the kind
// then keeps only its part (a date drops the time, a time the date). Nothing when the
// text is not such a date-time or names an impossible one (2021-02-30, 25:00). Years
// of more digits or with a minus sign ("10000-01-01", "-0018-06-18") are read too and
// give values that are not InRange. Fractions of a second are rounded to milliseconds,
// but never up to the next day (23:59:59.9999 reads as 23:59:59.999).
std::optional<double> Parse(const QString& text, Kind kind);
// Parse of UTF-8 text, without a QString in between when the text is ASCII (every
// stored date-time read by a walk over the table).
std::optional<double> ParseUtf8(QByteArrayView utf8, Kind kind);

// The number as "YYYY-MM-DD", "HH:MM:SS" or "YYYY-MM-DD HH:MM:SS"; ".zzz" is added
// to the seconds only when there are milliseconds. A year outside 1..9999 has a minus
// sign or more digits; a value the date-time formats cannot decode gives an empty text.
QString Format(double value, Kind kind);
// The same text as bytes (ASCII), without a QString in between.
QByteArray FormatUtf8(double value, Kind kind);

}  // namespace TDateTimeText
